/*
 * Builds the fixtures the command-line tests share: an SQLite table of numbered products and
 * codes, a label file bound to it, a counter-only label, and readers for a stored counter and ZPL
 * serial numbers. Product and Code give each row's expected values, so tests compare printed
 * output against Code(row) without reading the table back. The counters start at fixed texts that
 * the readers and the tests' expected numbers depend on.
 */
#include "rows_label.h"

#include "model/barcode.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "printer/thermal_printer.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString Product(int row)
{
    return QStringLiteral("Towar %1").arg(row);
}

QString Code(int row)
{
    // Row 42 gives "K000042". The field width pads but does not cut, so row 1234567 gives
    // "K1234567".
    return QStringLiteral("K%1").arg(row, 6, 10, QLatin1Char('0'));
}

void WriteTable(const QString& path, int count)
{
    // Removing the file first matters because CREATE TABLE fails on a file that already holds a
    // "rows" table.
    QFile::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // All inserts share one transaction, committed once after the loop, instead of a commit per
    // row.
    sqlite3_exec(db, "CREATE TABLE rows (Towar TEXT, Kod TEXT); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO rows VALUES (?, ?)", -1, &insert, nullptr);
    for (int row = 1; row <= count; ++row) {
        const QByteArray product = Product(row).toUtf8(), code = Code(row).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since product and code are destroyed at the
        // end of each iteration.
        sqlite3_bind_text(insert, 1, product.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void WriteRowsLabel(const QString& path, int model, bool savedCounter, const std::function<void(TLabel&)>& adjust)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 300;
    label.Printer = uint8_t(model);
    label.Port.Name = QStringLiteral("LPT1:");
    label.FullDatabaseName = QStringLiteral("rows.dat");
    // Sizes are in tenths of a millimetre (60 × 30 mm). "x" and "K000000" are placeholders that
    // the record's Towar and Kod fields replace.
    auto* product = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    product->ObjectName = QStringLiteral("Towar");
    product->Field = QStringLiteral("Towar");
    product->SetBoundsMM(20, 20, 300, 40);
    product->SetText(QStringLiteral("x"));
    auto* counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    counter->ObjectName = QStringLiteral("Licznik");
    counter->SetBoundsMM(20, 80, 300, 40);
    // Six digits, matching the six-digit pattern ZplSerials reads.
    counter->SetText(QStringLiteral("000100"));
    counter->IsNumerator = true;
    counter->Step = 1;
    counter->SaveValue = savedCounter;
    auto* code = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    code->ObjectName = QStringLiteral("Kod");
    code->Field = QStringLiteral("Kod");
    code->SetKind(bc128);
    code->SetBoundsMM(20, 140, 300, 100);
    code->SetText(QStringLiteral("K000000"));
    // adjust runs after every object is added, so it can rebind the whole label, for example to
    // another table.
    if (adjust)
        adjust(label);
    QFile f(path);
    // A failed ASSERT here ends only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(IsXmlLabelPath(path) ? WriteLabelXml(label) : WriteLabelRecord(label));
}

QByteArray SerialLabel(int model, int columns)
{
    TLabel label;
    label.WidthMM = 300;
    label.HeightMM = 200;
    label.Columns = columns;
    label.ColumnGap = 20;
    label.Printer = uint8_t(model);
    label.Port.Name = QStringLiteral("LPT1:");
    auto* counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    counter->ObjectName = QStringLiteral("Licznik");
    counter->Font = TPrinterFonts(3);
    counter->SetBoundsMM(20, 50, 100, 40);
    counter->SetText(QStringLiteral("0001"));
    counter->IsNumerator = true;
    counter->Step = 1;
    counter->SaveValue = true;
    // Only the record bytes are returned, always in record format; callers write them to a file
    // themselves.
    return WriteLabelRecord(label);
}

QString StoredCounter(const QString& labelPath)
{
    auto label = OpenLabelFile(labelPath);
    TThermalObject* o = label ? label->FindObject(QStringLiteral("Licznik")) : nullptr;
    // "<missing>" stands for an unreadable file or a label without Licznik, so comparisons fail
    // with a readable value instead of a null dereference.
    return o ? o->GetText() : QStringLiteral("<missing>");
}

QList<int> ZplSerials(const QByteArray& jobs)
{
    QList<int> serials;
    // "^SN000123,1,Y" yields 123; counter values not exactly six digits long are not matched.
    static const QRegularExpression counter(QStringLiteral("\\^SN(\\d{6}),"));
    for (auto it = counter.globalMatch(QString::fromLatin1(jobs)); it.hasNext();)
        serials << it.next().captured(1).toInt();
    return serials;
}
