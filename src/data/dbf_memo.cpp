#include "data/dbf_memo.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace {

// A memo larger than this is taken as a damaged file, not read.
constexpr uint32_t kMaxMemo = 16 * 1024 * 1024;

QString SiblingFile(const QString& tablePath, const QString& extension)
{
    const QFileInfo info(tablePath);
    const QString wanted = info.completeBaseName() + QLatin1Char('.') + extension;
    const QStringList entries = info.dir().entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(entry);
    return QString();
}

}  // namespace

std::unique_ptr<DbfMemo> DbfMemo::Open(const QString& tablePath, uint8_t version)
{
    // FoxPro: 0xF5 (FoxPro 2), 0x30/0x31/0x32 (Visual FoxPro); dBASE: 0x83
    // (III with memo), 0x8B (IV with memo).
    const bool fox = version == 0xF5 || version == 0x30 || version == 0x31 || version == 0x32;
    const QString path = SiblingFile(tablePath, fox ? QStringLiteral("fpt") : QStringLiteral("dbt"));
    if (path.isEmpty())
        return nullptr;
    auto memo = std::unique_ptr<DbfMemo>(new DbfMemo);
    memo->m_file.setFileName(path);
    if (!memo->m_file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray header = memo->m_file.read(32);
    if (header.size() < 22)
        return nullptr;
    if (fox) {
        memo->m_kind = Kind::FoxPro;
        memo->m_blockSize = qFromBigEndian<quint16>(header.constData() + 6);
    } else if (version == 0x8B) {
        memo->m_kind = Kind::DBase4;
        memo->m_blockSize = qFromLittleEndian<quint16>(header.constData() + 20);
    } else {
        memo->m_kind = Kind::DBase3;
        memo->m_blockSize = 512;
    }
    if (memo->m_blockSize == 0)
        memo->m_blockSize = 512;
    return memo;
}

QByteArray DbfMemo::Read(uint32_t block)
{
    const qint64 offset = qint64(block) * m_blockSize;
    if (block == 0 || offset >= m_file.size() || !m_file.seek(offset))
        return QByteArray();
    switch (m_kind) {
    case Kind::FoxPro: {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8)
            return QByteArray();
        const uint32_t length = qFromBigEndian<quint32>(head.constData() + 4);
        // A memo cut short by the end of the file reads as far as it goes;
        // nothing is set aside for bytes the file does not have.
        return length > kMaxMemo ? QByteArray() : m_file.read(std::min<qint64>(length, m_file.bytesAvailable()));
    }
    case Kind::DBase4: {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8)
            return QByteArray();
        const uint32_t length = qFromLittleEndian<quint32>(head.constData() + 4);
        return length < 8 || length > kMaxMemo ? QByteArray()
                                               : m_file.read(std::min<qint64>(length - 8, m_file.bytesAvailable()));
    }
    case Kind::DBase3: {
        QByteArray text;
        while (text.size() < qsizetype(kMaxMemo)) {
            const QByteArray chunk = m_file.read(m_blockSize);
            if (chunk.isEmpty())
                break;
            const qsizetype end = chunk.indexOf('\x1A');
            if (end >= 0) {
                text += chunk.left(end);
                break;
            }
            text += chunk;
        }
        return text;
    }
    }
    return QByteArray();
}
