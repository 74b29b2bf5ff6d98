/*
 * Reads dBASE and FoxPro tables: shapelib reads the header, field list and code page, while record
 * bytes come straight from the file. shapelib is opened through hooks that point any ".dbf" or
 * ".cpg" name it derives at the real file and keep its last error message. The constructor
 * computes field offsets, picks the text decoding and opens the memo file. It limits the record
 * count to what the file holds and scans for deleted records, building m_live only when one
 * exists. seekRow() maps a row through m_live to a record number and keeps a pointer into the
 * block read by recordAt(); cell() decodes one field of that record by its type.
 */
#include "data/dbf_dataset.h"

#include "core/code_page.h"
#include "core/errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <shapefil.h>

namespace {

// Language driver IDs of the header byte 29 (shapelib reports "LDID/n").
struct LdidPage {
    int ldid;
    int page;  // 1250 or 852
};
// Looked up by the number after "LDID/"; an ID not listed keeps the default guessing decoder.
constexpr LdidPage kLdidPages[] = {
    {0x03, 1250},  // Windows ANSI: the program's own code page
    {0x57, 1250},  // ANSI
    {0x64, 852},   // Eastern European MS-DOS
    {0xC8, 1250},  // Eastern European Windows
};

QString TrimmedRight(QString s)
{
    // Only trailing blanks and NUL padding are cut; leading blanks stay.
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QChar(0)))
        --n;
    s.truncate(n);
    return s;
}

template <typename T>
T LittleEndian(const char* p)
{
    T v;
    // memcpy also serves because field offsets inside a record need not be aligned for T.
    std::memcpy(&v, p, sizeof v);  // the build targets little-endian machines only
    return v;
}

// The Julian day number of FoxPro date-times.
QDateTime FoxDateTime(const char* p)
{
    // Eight bytes: a day number, then milliseconds since midnight.
    const qint32 day = LittleEndian<qint32>(p);
    const qint32 ms = LittleEndian<qint32>(p + 4);
    // An all-zero value is a blank field; the invalid QDateTime makes cell() return null.
    if (day == 0 && ms == 0)
        return QDateTime();
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addMSecs(ms));
}

// shapelib derives the file names from the table name and only tries the
// extensions ".dbf" and ".DBF"; a table named "Towary.Dbf" or "stara.tab"
// would not open. The open hook hands it the file we mean, and the error
// hook keeps shapelib's message for the operator.
thread_local QByteArray t_tablePath;
thread_local QString t_lastError;
SAHooks t_defaultHooks;

SAFile OpenHook(const char* filename, const char* access)
{
    const QByteArray name(filename);
    // Whatever ".dbf" name shapelib derives, in any case, opens the real table, so "stara.tab"
    // opens when shapelib asks for "stara.dbf".
    const QByteArray ext = name.right(4).toLower();
    if (ext == ".dbf")
        return t_defaultHooks.FOpen(t_tablePath.constData(), access);
    if (ext == ".cpg") {
        const qsizetype dot = t_tablePath.lastIndexOf('.');
        // The extension is cut only when the last dot follows the last '/': "/d/Towary.Dbf" is
        // tried as "/d/Towary.cpg", then "/d/Towary.CPG", and neither existing gives null.
        const QByteArray base = dot > t_tablePath.lastIndexOf('/') ? t_tablePath.left(dot) : t_tablePath;
        for (const char* cpg : {".cpg", ".CPG"})
            if (SAFile f = t_defaultHooks.FOpen((base + cpg).constData(), access))
                return f;
        return nullptr;
    }
    return t_defaultHooks.FOpen(filename, access);
}

void ErrorHook(const char* message)
{
    // Each message replaces the one before, so only the last remains.
    t_lastError = QString::fromLocal8Bit(message);
}

DBFHandle OpenTable(const QString& path)
{
    SASetupDefaultHooks(&t_defaultHooks);
    SAHooks hooks = t_defaultHooks;
    hooks.FOpen = OpenHook;
    hooks.Error = ErrorHook;
    // The hooks read these thread-locals while DBFOpenLL runs, so both are set first; clearing the
    // error means the constructor reports only this open's message.
    t_tablePath = QFile::encodeName(path);
    t_lastError.clear();
    return DBFOpenLL(t_tablePath.constData(), "rb", &hooks);
}

}  // namespace

DbfDataset::DbfDataset(const QString& path)
{
    // A directory or a missing path is rejected before shapelib is asked.
    if (!QFileInfo(path).isFile())
        throw TagoraError(QStringLiteral("Cannot open file %1").arg(path));
    m_dbf = OpenTable(path);
    if (!m_dbf)
        throw TagoraError(QStringLiteral("%1 is not a dBASE table").arg(path)
                          + (t_lastError.isEmpty() ? QString() : QStringLiteral(" (") + t_lastError + QLatin1Char(')')));

    const QString cpg = QString::fromLatin1(DBFGetCodePage(m_dbf)).trimmed().toUpper();
    if (cpg.startsWith(QLatin1String("LDID/"))) {
        // The driver number after "LDID/" is parsed as decimal; an ID not found in the table
        // leaves m_text unchanged.
        const int ldid = cpg.mid(5).toInt();
        for (const LdidPage& p : kLdidPages)
            if (p.ldid == ldid)
                m_text = p.page == 852 ? Text::Ibm852 : Text::Cp1250;
    } else if (cpg.contains(QLatin1String("UTF-8")) || cpg.contains(QLatin1String("UTF8"))) {
        m_text = Text::Utf8;
    } else if (cpg.endsWith(QLatin1String("1250"))) {
        m_text = Text::Cp1250;
    } else if (cpg.endsWith(QLatin1String("852"))) {
        m_text = Text::Ibm852;
    }

    {
        QFile raw(path);
        if (raw.open(QIODevice::ReadOnly)) {
            // The file's first byte goes to DbfMemo::Open(); when the file cannot be read, m_memo
            // stays null and memo fields read as null.
            const QByteArray version = raw.read(1);
            if (!version.isEmpty())
                m_memo = DbfMemo::Open(path, uint8_t(version[0]));
        }
    }

    QStringList names;
    // Offsets start at 1 because byte 0 of a record is the deletion mark. They advance over the
    // hidden '0' column too, so the fields after it keep their true positions.
    int offset = 1;
    for (int i = 0, n = DBFGetFieldCount(m_dbf); i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(m_dbf, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(m_dbf, i);
        // FoxPro's hidden null-flags column is no field of the table.
        if (type != '0') {
            names << FromCp1250(QByteArray(name));
            m_fields.push_back(Field{type, offset, width, decimals});
        }
        offset += width;
    }
    m_recordLength = offset;

    // Records are read in blocks straight from the file: a forward scan
    // costs one read per block, not one seek per record. A header that
    // promises more records than the file holds (a copy cut short) gives
    // the records that are there.
    m_headerLength = m_dbf->nHeaderLength;
    // A header stride longer than the fields leaves its extra bytes unread; a shorter one is
    // rejected below.
    m_stride = m_dbf->nRecordLength;
    m_file.setFileName(path);
    if (m_stride < m_recordLength || !m_file.open(QIODevice::ReadOnly)) {
        // The destructor does not run when the constructor throws, so the shapelib handle is
        // closed here.
        DBFClose(m_dbf);
        throw TagoraError(QStringLiteral("%1 is not a dBASE table").arg(path));
    }
    // A 10 000-byte file with a 1 000-byte header and 100-byte records holds 90 records, so a
    // header claiming 120 gives 90; a file shorter than its header gives 0.
    const qint64 stored = std::max<qint64>(0, (m_file.size() - m_headerLength) / m_stride);
    const int records = int(std::min<qint64>(DBFGetRecordCount(m_dbf), stored));
    m_recordsInFile = records;

    std::vector<int> live;
    bool anyDeleted = false;
    // One pass at open. m_live stays empty until a deleted record is met at r; then rows 0…r-1 are
    // filled in and each later live record appended. Records 0–4 with 2 deleted give {0,1,3,4} and
    // a count of 4.
    for (int r = 0; r < records; ++r) {
        const char* record = recordAt(r);
        if (!record)
            break;
        // A '*' in byte 0 marks a deleted record.
        if (record[0] == '*') {
            if (!anyDeleted) {
                anyDeleted = true;
                for (int k = 0; k < r; ++k)
                    live.push_back(k);
            }
        } else if (anyDeleted) {
            live.push_back(r);
        }
    }
    m_live = std::move(live);
    try {
        setTable(QFileInfo(path).fileName(), names, anyDeleted ? int64_t(m_live.size()) : records);
    } catch (...) {
        DBFClose(m_dbf);
        throw;
    }
}

const char* DbfDataset::recordAt(int record)
{
    if (record < 0 || record >= m_recordsInFile)
        return nullptr;
    // On a miss the block starts at the requested record, so a forward scan stays inside it, while
    // a step back rereads from the earlier record.
    if (record < m_blockFirst || record >= m_blockFirst + m_blockCount) {
        constexpr qint64 kBlockBytes = 256 * 1024;
        // With 100-byte records a block holds 2621, fewer near the end, and always at least one
        // even when a record exceeds 256 KiB.
        const int count = int(std::max<qint64>(1, std::min<qint64>(kBlockBytes / m_stride, m_recordsInFile - record)));
        // The count is cleared before the seek so a failed read leaves no stale block counted as
        // loaded.
        m_blockCount = 0;
        if (!m_file.seek(m_headerLength + qint64(record) * m_stride))
            return nullptr;
        m_block = m_file.read(qint64(count) * m_stride);
        m_blockFirst = record;
        // A short read counts only whole records; a partial last record is dropped.
        m_blockCount = int(m_block.size() / m_stride);
        if (m_blockCount == 0)
            return nullptr;
    }
    // The pointer stays valid until a read for another block replaces m_block.
    return m_block.constData() + qint64(record - m_blockFirst) * m_stride;
}

DbfDataset::~DbfDataset()
{
    DBFClose(m_dbf);
}

void DbfDataset::seekRow(int64_t row)
{
    // With no deletions a row is its record number; otherwise m_live maps it.
    const int record = m_live.empty() ? int(row) : m_live[size_t(row)];
    m_record = recordAt(record);
    // The message numbers records from 1 and counts deleted ones.
    if (!m_record)
        throw TagoraError(QStringLiteral("Cannot read record %1 of %2").arg(record + 1).arg(tableName()));
}

QVariant DbfDataset::cell(int column) const
{
    const Field& f = m_fields[size_t(column)];
    // Null when no record is held or the field extends past the record length.
    if (!m_record || f.offset + f.width > m_recordLength)
        return QVariant();
    const char* p = m_record + f.offset;
    const QByteArray raw = QByteArray::fromRawData(p, f.width);
    switch (f.type) {
    case 'N':
    case 'F': {
        const QByteArray t = raw.trimmed();
        // A blank field, or one starting with '*', reads as null.
        if (t.isEmpty() || t.startsWith('*'))
            return QVariant();
        bool ok = false;
        // With no decimals the value is an integer when it parses as one; otherwise it becomes a
        // double, so "1.5" in such a field still gives 1.5.
        if (f.decimals == 0) {
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case 'D': {
        // A blank date of spaces does not parse and reads as null.
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        // Only the first byte counts; '?', a blank or anything else unlisted reads as null.
        switch (p[0]) {
        case 'T': case 't': case 'Y': case 'y':
            return QVariant(true);
        case 'F': case 'f': case 'N': case 'n':
            return QVariant(false);
        default:
            return QVariant();
        }
    case 'I':
        return f.width == 4 ? QVariant(qlonglong(LittleEndian<qint32>(p))) : QVariant();
    case 'B':
    case 'O':
        return f.width == 8 ? QVariant(LittleEndian<double>(p)) : QVariant();
    case 'Y':
        // Currency is a 64-bit integer scaled by 10 000: 123450 gives 12.345.
        return f.width == 8 ? QVariant(double(LittleEndian<qint64>(p)) / 10000.0) : QVariant();
    case 'T': {
        if (f.width != 8)
            return QVariant();
        const QDateTime dt = FoxDateTime(p);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case 'M': {
        if (!m_memo)
            return QVariant();
        // Visual FoxPro keeps the block number in 4 binary bytes, the others
        // as digits.
        bool ok = true;
        // Binary when the width is 4, otherwise digits; a block of 0 or digits that do not parse
        // read as null.
        const uint32_t block = f.width == 4 ? LittleEndian<quint32>(p) : raw.trimmed().toUInt(&ok);
        if (!ok || block == 0)
            return QVariant();
        // Memo text goes through the same decoder as character fields.
        return QVariant(decode(m_memo->Read(block)));
    }
    case 'G':
    case 'P':
    case '@':
    case '+':
    case '0':
        // Pictures, time stamps and the null-flags column are no text.
        return QVariant();
    default:
        // Character and any unlisted types are decoded and right-trimmed.
        return QVariant(TrimmedRight(decode(raw)));
    }
}

QString DbfDataset::decode(const QByteArray& raw) const
{
    switch (m_text) {
    case Text::Cp1250:
        return FromCp1250(raw);
    case Text::Ibm852:
        return DecodeCodePage(raw, CodePage::Ibm852);
    case Text::Utf8:
        return QString::fromUtf8(raw);
    case Text::Utf8OrCp1250:
    default:
        // Used when the constructor recognised no code page.
        return DecodeUtf8OrCp1250(raw);
    }
}
