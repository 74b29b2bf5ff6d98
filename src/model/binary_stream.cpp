#include "model/binary_stream.h"

#include "core/code_page.h"

#include <cstring>

void BinaryReader::need(qsizetype n) const
{
    if (n < 0 || n > remaining())
        throw TagoraError(QStringLiteral("Plik etykiety jest uszkodzony lub niekompletny."));
}

uint8_t BinaryReader::byte()
{
    need(1);
    return static_cast<uint8_t>(m_data[m_pos++]);
}

int16_t BinaryReader::int16()
{
    need(2);
    uint16_t v = uint16_t(uint8_t(m_data[m_pos])) | uint16_t(uint8_t(m_data[m_pos + 1])) << 8;
    m_pos += 2;
    return int16_t(v);
}

int32_t BinaryReader::int32()
{
    need(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(m_data[m_pos + i]);
    m_pos += 4;
    return int32_t(v);
}

double BinaryReader::float64()
{
    need(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | uint8_t(m_data[m_pos + i]);
    m_pos += 8;
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

QByteArray BinaryReader::bytes(qsizetype n)
{
    need(n);
    QByteArray b = m_data.mid(m_pos, n);
    m_pos += n;
    return b;
}

QString BinaryReader::string()
{
    const int32_t n = int32();
    return FromCp1250(bytes(n));
}

QString BinaryReader::shortString()
{
    const int n = byte();
    return FromCp1250(bytes(n));
}

int32_t BinaryReader::count(int minItemSize)
{
    const int32_t n = int32();
    need(qsizetype(n) * (minItemSize > 0 ? minItemSize : 1));
    return n;
}

void BinaryWriter::int16(int16_t v)
{
    const uint16_t u = uint16_t(v);
    byte(uint8_t(u));
    byte(uint8_t(u >> 8));
}

void BinaryWriter::int32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        byte(uint8_t(u >> (8 * i)));
}

void BinaryWriter::float64(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        byte(uint8_t(u >> (8 * i)));
}

void BinaryWriter::string(const QString& s)
{
    const QByteArray b = ToCp1250(s);
    int32(int32_t(b.size()));
    bytes(b);
}
