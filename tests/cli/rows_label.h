#pragma once
// The label most command-line tests print: bound to an SQLite table of
// products and codes, with a counter "Licznik" starting at 000100.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TLabel;

QString Product(int row);
QString Code(int row);

// An SQLite table "rows" (Towar, Kod) of `count` records.
void WriteTable(const QString& path, int count);

// The label at `path`, bound to "rows.dat" beside it: the product and code
// from the record, the counter saving its value when `savedCounter`.
// `adjust` changes the label before it is written (another table, say).
void WriteRowsLabel(const QString& path, int model, bool savedCounter,
                    const std::function<void(TLabel&)>& adjust = {});

// A 30 × 20 mm label for printer model `model`, in `columns` columns, whose
// only object is a counter "Licznik" that saves its value, from 0001.
QByteArray SerialLabel(int model, int columns = 1);

// The counter's value stored in the label file.
QString StoredCounter(const QString& labelPath);

// The counter values in ZPL jobs ("^SN000123,1,Y"), in order; the value of
// a job cut off after its counter counts.
QList<int> ZplSerials(const QByteArray& jobs);
