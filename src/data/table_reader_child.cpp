#include "data/table_reader_child.h"

#include "core/errors.h"
#include "data/mdb_source.h"
#include "data/table_stream.h"
#include "data/xls_dataset.h"

#include <QFile>
#include <vector>

using namespace table_stream;

namespace {

QStringList Names(const QString& kind, const QString& path)
{
    if (kind == QLatin1String("access"))
        return MdbTableNames(path);
    return XlsDataset::TableNames(path);
}

std::unique_ptr<Dataset> Open(const QString& kind, const QString& path, const QString& table, bool header)
{
    if (kind == QLatin1String("access"))
        return OpenMdbTable(path, table);
    return std::make_unique<XlsDataset>(path, table, header);
}

void WriteTable(Dataset& table, const QString& replyPath)
{
    Writer out(replyPath, Kind::Table);
    const int width = int(table.fieldNames().size());
    out.writeText(table.tableName());
    out.writeNames(table.fieldNames());
    std::vector<QVariant> cells(static_cast<size_t>(width));
    qint64 rows = 0;
    for (table.first(); !table.eof(); table.next(), ++rows) {
        for (int i = 0; i < width; ++i)
            cells[size_t(i)] = table.valueAt(i);
        out.writeRow(cells.data(), width);
    }
    out.finish(rows);
}

}  // namespace

int RunTableReaderChild(int argc, char** argv)
{
    const bool names = argc == 5 && qstrcmp(argv[1], "names") == 0;
    const bool table = argc == 7 && qstrcmp(argv[1], "table") == 0;
    if (!names && !table)
        return 2;
    const QString kind = QString::fromUtf8(argv[2]);
    const QString path = QFile::decodeName(argv[3]);
    const QString reply = QFile::decodeName(argv[argc - 1]);
    try {
        if (names) {
            Writer out(reply, Kind::Names);
            out.writeNames(Names(kind, path));
            out.finish();
        } else {
            auto dataset = Open(kind, path, QString::fromUtf8(argv[4]), qstrcmp(argv[5], "1") == 0);
            WriteTable(*dataset, reply);
        }
        return 0;
    } catch (const TagoraError& e) {
        try {
            Writer out(reply, Kind::Refusal);
            out.writeText(e.text());
            out.finish();
        } catch (const TagoraError&) {
            return 2;
        }
        return kRefusedExit;
    }
}
