#pragma once
// Little-endian record streams of the record-format label files. Strings are
// an int32 length (or a 1-byte length in version 0) followed by that many
// Windows-1250 characters. The reader is bounded: a length or count larger
// than what is left of the data is an error, never a huge allocation.
#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>

// Where an object's value lies in its record, length included: a saved
// counter's new value replaces exactly these bytes of a label file.
struct ValueSpan {
    qsizetype from = -1;
    qsizetype to = -1;
    bool found() const { return from >= 0; }
};

class BinaryReader {
public:
    explicit BinaryReader(QByteArray data) : m_data(std::move(data)) {}
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    uint8_t byte();
    bool boolean() { return byte() != 0; }
    int16_t int16();
    int32_t int32();
    double float64();
    QString string();       // int32 length + characters
    QString shortString();  // 1-byte length + characters (version 0)
    QByteArray bytes(qsizetype n);
    // A count that must fit in the rest of the data (each item at least
    // `minItemSize` bytes).
    int32_t count(int minItemSize = 1);

    // An object reader notes that its value began at `from` and ends here;
    // TakeValue() hands the last note over once.
    void markValue(qsizetype from) { m_value = {from, m_pos}; }
    ValueSpan takeValue() { return std::exchange(m_value, ValueSpan()); }

private:
    void need(qsizetype n) const;
    QByteArray m_data;
    qsizetype m_pos = 0;
    ValueSpan m_value;
};

class BinaryWriter {
public:
    const QByteArray& data() const { return m_data; }
    void byte(uint8_t v) { m_data.append(char(v)); }
    void boolean(bool v) { byte(v ? 1 : 0); }
    void int16(int16_t v);
    void int32(int32_t v);
    void float64(double v);
    void string(const QString& s);
    void bytes(const QByteArray& b) { m_data.append(b); }
    qsizetype size() const { return m_data.size(); }

    // The same note for the writer: the bytes a value is stored as.
    void markValue(qsizetype from) { m_value = {from, m_data.size()}; }
    QByteArray value() const { return m_value.found() ? m_data.mid(m_value.from, m_value.to - m_value.from) : QByteArray(); }
    bool hasValue() const { return m_value.found(); }

private:
    QByteArray m_data;
    ValueSpan m_value;
};
