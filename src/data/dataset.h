#pragma once
// One table of records, whatever engine holds it. The binding and the print
// loops need exactly these operations; each source kind has one backend.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

// The text of a field value as the binding shows and prints it: dates as
// "yyyy-MM-dd" (with " hh:mm:ss" when there is a time), booleans "True" /
// "False", fractional numbers with up to 15 significant digits; empty for
// null.
QString FieldText(const QVariant& value);

enum class LocateMode {
    Exact,                // whole value, case-sensitive
    CaseInsensitivePrefix // the search of the database window
};

class Dataset {
public:
    virtual ~Dataset() = default;

    // Name of the open table (as shown in messages).
    virtual QString tableName() const = 0;
    virtual QStringList fieldNames() const = 0;
    bool hasField(const QString& name) const;

    // Current record. A field that does not exist throws TagoraError with
    // the engine's text; a null value reads as an empty text / no integer.
    virtual QVariant value(const QString& field) const = 0;
    // Position of a field in fieldNames() (names compare without regard to
    // case); -1 when the table has none. Loops that read the same fields of
    // many records look the index up once and read by index.
    virtual int fieldIndex(const QString& name) const;
    // The current record's value of the field at `index` (0-based); null for
    // an index out of range.
    virtual QVariant valueAt(int index) const;
    QString text(const QString& field) const;
    bool isNull(const QString& field) const;
    // Integer value; `ok` false for a null or non-numeric value.
    int64_t integer(const QString& field, bool* ok = nullptr) const;

    // Navigation.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void moveBy(int n) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual int64_t recordCount() const = 0;
    virtual int64_t recNo() const = 0;  // 1-based; 0 when empty

    // A bookmark is the record's position; it stays valid while the table
    // is open.
    virtual int64_t bookmark() const = 0;
    virtual void gotoBookmark(int64_t bookmark) = 0;

    // Moves to the first record (from the start of the table) whose field
    // matches; false leaves the position unchanged.
    virtual bool locate(const QString& field, const QString& value, LocateMode mode) = 0;

    // The same table opened again from its source, so that rows other
    // programs added or changed show; null when the table cannot say where
    // it came from. Throws TagoraError with the engine's text.
    virtual std::unique_ptr<Dataset> reopen() const { return nullptr; }
};
