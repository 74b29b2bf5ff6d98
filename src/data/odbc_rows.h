#pragma once
// A row of an ODBC result read straight from the driver. Qt's ODBC driver
// reads a text value into a buffer it clears first, sized by what the
// driver says the column may hold (up to 64 K characters for a long text
// column), and some drivers do not say how long the value is: a print of
// many records then spends most of its time clearing buffers. Text and
// number columns are read here, texts with a buffer sized to the values,
// into the same kinds of value Qt gives; a result with any other kind of
// column is left to Qt.
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;

class OdbcRowReader {
public:
    // A reader for the query's columns, or null when Qt must read them. The
    // query must have been run; after every new run, call Attach again.
    static std::unique_ptr<OdbcRowReader> For(const QSqlQuery& query);

    // Takes the statement of the query's latest run.
    bool Attach(const QSqlQuery& query);

    // The current row's values, one per column; throws TagoraError with the
    // driver's message when it cannot give one.
    void Read(QVariant* cells);

private:
    explicit OdbcRowReader(std::vector<int> types) : m_types(std::move(types)) {}
    QVariant ReadText(unsigned short column);
    QVariant ReadWhole(unsigned short column, int type);
    QVariant ReadDouble(unsigned short column);

    void* m_statement = nullptr;
    std::vector<int> m_types;       // QMetaType ids, one per column
    std::vector<char16_t> m_buffer;  // grows to the longest value read
};
