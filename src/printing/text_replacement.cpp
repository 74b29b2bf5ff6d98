#include "printing/text_replacement.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "printing/parameter_value.h"
#include "settings/lang_resource.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <freexl.h>

namespace {

const QString kSection = QStringLiteral("SzukanieTekstu");

// An open workbook with its first worksheet selected; closed on scope exit.
class Workbook {
public:
    explicit Workbook(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (freexl_open(name.constData(), &m_handle) != FREEXL_OK || freexl_select_active_worksheet(m_handle, 0) != FREEXL_OK) {
            Close();
            QString message = GetLangText(QStringLiteral("strFileNotFound"));
            message.replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
            throw TagoraError(message);
        }
    }
    ~Workbook() { Close(); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The cell as text; empty for an empty cell and for one outside the sheet.
    QString Cell(unsigned row, int column) const
    {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(m_handle, row, static_cast<unsigned short>(column), &cell) != FREEXL_OK)
            return QString();
        switch (cell.type) {
        case FREEXL_CELL_INT:
            return QString::number(cell.value.int_value);
        case FREEXL_CELL_DOUBLE: {
            // Whole numbers read as the digits a user typed ("5901234", not "5.901234e+06").
            const double v = cell.value.double_value;
            if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
                return QString::number(qint64(v));
            return QString::number(v, 'g', 15);
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(cell.value.text_value);
        default:
            return QString();
        }
    }

private:
    void Close()
    {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
    }

    const void* m_handle = nullptr;
};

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
    const Workbook book(file);
    for (unsigned row = 0;; ++row) {
        const QString cell = book.Cell(row, sourceColumn);
        if (cell.isEmpty())
            return QString();
        if (cell == text)
            return book.Cell(row, targetColumn);
    }
}

QString LookupInSpreadsheet(const QString& file, int sourceColumn, int targetColumn, const QString& text)
{
    return Cp1251CarriedText(LookupInSpreadsheetText(file, sourceColumn, targetColumn, text));
}
