#pragma once
// ".TXT" delimited text: the first line names the columns; comma, semicolon
// or tab, whichever the header line uses most; fields in double quotes may
// hold delimiters, doubled quotes and line breaks. UTF-8 (with or without a
// byte order mark) or Windows-1250. The file is read as the records are:
// opening passes over it once to count the records and note where every
// few of them begin, and a move back starts from the nearest note.
#include "data/cursor_dataset.h"
#include "data/delimited_reader.h"

#include <memory>
#include <vector>

class TextDataset : public CursorDataset {
public:
    // Throws TagoraError when the file cannot be read.
    explicit TextDataset(const QString& path);
    // Parses text already in memory (the table gets `tableName`).
    TextDataset(const QString& tableName, QString content);
    ~TextDataset() override;

    QChar delimiter() const { return QLatin1Char(m_delimiter); }

protected:
    void seekRow(int64_t row) override;
    QVariant cell(int column) const override;

private:
    void open(const QString& tableName, bool knownUtf8);
    QString decode(const QByteArray& bytes) const;
    [[noreturn]] void changed() const;

    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<DelimitedReader> m_reader;
    char m_delimiter = ',';
    bool m_utf8 = true;
    std::vector<qint64> m_marks;  // where record k × kMarkEvery begins
    int64_t m_nextRow = 0;        // the record the reader stands before
    std::vector<QByteArray> m_raw;
    std::vector<QVariant> m_values;  // of the current record
};

// The delimiter a header line uses: the most frequent of tab, semicolon and
// comma outside quotes (tab, then semicolon win a tie); comma when none.
QChar DetectDelimiter(QStringView headerLine);
