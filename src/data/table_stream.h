#pragma once
// The form in which a reader child hands a table to the program: a file of
// frames written with QDataStream. The program trusts nothing in it: every
// length is checked against what the file holds before anything is
// allocated for it.
//
//   magic, kind (table names | table | refusal)
//   names:    a list of texts (quint32 count, then each QString)
//   refusal:  QString (the reader's message)
//   table:    QString name, a list of field names, then one frame per row
//             (quint32 length, the row's cells), then kEndOfRows and the
//             qint64 row count.
// A cell is a type byte and its value (see Cell in the .cpp); Qt's own
// streaming of lists and variants is not used, since it sets aside room
// for whatever count it reads before it reads a thing.
#include "data/cursor_dataset.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

namespace table_stream {

constexpr quint32 kMagic = 0x54475254;  // "TGRT"
constexpr quint32 kEndOfRows = 0xFFFFFFFFu;
enum class Kind : quint32 { Names = 1, Table = 2, Refusal = 3 };
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

// Writer side (the child).
class Writer {
public:
    // Throws TagoraError when the file cannot be created.
    Writer(const QString& path, Kind kind);
    void writeText(const QString& text) { m_out << text; }
    void writeNames(const QStringList& names);
    void writeRow(const QVariant* cells, int count);
    // Ends the rows of a table; throws TagoraError when the file could not
    // be written whole.
    void finish(qint64 rows = -1);

private:
    QFile m_file;
    QDataStream m_out;
    QByteArray m_row;
};

// Reader side (the program). Each throws TagoraError naming `source` when
// the file is not a whole reply of the expected kind.
Kind ReadKind(QFile& file, const QString& source);
QStringList ReadNames(QFile& file, const QString& source);
QString ReadRefusal(QFile& file, const QString& source);

}  // namespace table_stream

// The table a child wrote, read from its file mapped into memory. Opening
// checks every frame against the file and notes where every few rows
// begin, so any row is a short walk from a note and no move reads the
// table again.
class StreamedTable : public CursorDataset {
public:
    // `file` is open for reading and stands after the kind. Throws
    // TagoraError naming `source` when the reply is not whole.
    StreamedTable(std::unique_ptr<QFile> file, const QString& source);

protected:
    void seekRow(int64_t row) override;
    QVariant cell(int column) const override { return m_cells[size_t(column)]; }

private:
    quint32 frameAt(qint64 offset) const;

    std::unique_ptr<QFile> m_file;
    QString m_source;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    std::vector<qint64> m_marks;  // file offset of row k × kMarkEvery
    std::vector<QVariant> m_cells;  // of the current row
};
