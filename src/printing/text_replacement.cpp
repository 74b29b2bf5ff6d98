#include "printing/text_replacement.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "data/isolated_reader.h"
#include "printing/parameter_value.h"
#include "settings/lang_resource.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const QString kSection = QStringLiteral("SzukanieTekstu");

// The first worksheet of a replacement workbook, as texts, row by row.
// Workbooks come from outside, so the spreadsheet library reads them in the
// reader child; a print looks values up for every label, so a sheet is read
// once and kept while its file stays the same.
struct Sheet {
    QDateTime modified;
    qint64 size = -1;
    std::vector<QStringList> rows;
};

std::shared_ptr<const Sheet> ReadSheet(const QString& path)
{
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<Sheet>> sheets;
    const QFileInfo info(path);
    if (!info.isFile()) {
        QString message = GetLangText(QStringLiteral("strFileNotFound"));
        message.replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
        throw TagoraError(message);
    }
    const std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<Sheet>& kept = sheets[info.absoluteFilePath()];
    if (kept && kept->modified == info.lastModified() && kept->size == info.size())
        return kept;
    auto sheet = std::make_shared<Sheet>();
    sheet->modified = info.lastModified();
    sheet->size = info.size();
    const QStringList names = IsolatedTableNames(IsolatedKind::Workbook, path);
    if (!names.isEmpty()) {
        const std::unique_ptr<Dataset> table = OpenIsolatedTable(IsolatedKind::Workbook, path, names.front(), false);
        const int width = int(table->fieldNames().size());
        for (table->first(); !table->eof(); table->next()) {
            QStringList row;
            row.reserve(width);
            for (int column = 0; column < width; ++column)
                row << FieldText(table->valueAt(column));
            sheet->rows.push_back(std::move(row));
        }
    }
    kept = std::move(sheet);
    return kept;
}

}  // namespace

int SpreadsheetColumn(const QString& letter)
{
    if (letter.isEmpty())
        return -1;
    const QChar c = letter.front().toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.unicode() - u'A' : -1;
}

std::array<TextReplacementTable, 2> ReadTextReplacementTables(const TIniFile& ini)
{
    std::array<TextReplacementTable, 2> tables;
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        TextReplacementTable& t = tables[size_t(i - 1)];
        const QString file =
            ini.ReadString(kSection, QStringLiteral("NazwaPliku") + n, QStringLiteral("odpowiedniki%1.xls").arg(i));
        t.file = QDir(ProgramFolder()).filePath(file);
        t.sourceObject =
            ini.ReadString(kSection, QStringLiteral("KomponentZrodlowy") + n, QStringLiteral("NazwaPierwotna") + n);
        t.targetObject =
            ini.ReadString(kSection, QStringLiteral("KomponentDocelowy") + n, QStringLiteral("NazwaZamieniona") + n);
        t.sourceColumn = SpreadsheetColumn(ini.ReadString(kSection, QStringLiteral("KolumnaZrodlowa") + n, QStringLiteral("a")));
        t.targetColumn = SpreadsheetColumn(ini.ReadString(kSection, QStringLiteral("KolumnaDocelowa") + n, QStringLiteral("b")));
    }
    return tables;
}

const TextReplacementTable* TextReplacementTableFor(const QString& objectName,
                                                    const std::array<TextReplacementTable, 2>& tables,
                                                    const std::function<bool(const QString&)>& objectExists)
{
    for (const TextReplacementTable& t : tables) {
        if (objectName != t.sourceObject && objectName != t.targetObject)
            continue;
        if (objectExists(t.sourceObject) && objectExists(t.targetObject))
            return &t;
    }
    return nullptr;
}

QString LookupInSpreadsheetText(const QString& file, int sourceColumn, int targetColumn, const QString& text)
{
    if (sourceColumn < 0 || sourceColumn > 255 || targetColumn < 0 || targetColumn > 255)
        throw TagoraError(QStringLiteral("Niewłaściwa kolumna arkusza w tabeli zamiany tekstów (plik %1)")
                              .arg(QDir::toNativeSeparators(file)));
    const std::shared_ptr<const Sheet> sheet = ReadSheet(file);
    for (const QStringList& row : sheet->rows) {
        const QString cell = row.value(sourceColumn);
        if (cell.isEmpty())
            return QString();
        if (cell == text)
            return row.value(targetColumn);
    }
    return QString();
}

QString LookupInSpreadsheet(const QString& file, int sourceColumn, int targetColumn, const QString& text)
{
    return Cp1251CarriedText(LookupInSpreadsheetText(file, sourceColumn, targetColumn, text));
}
