#pragma once
// ".TXT" delimited text: the first line names the columns; comma, semicolon
// or tab, whichever the header line uses most; fields in double quotes may
// hold delimiters, doubled quotes and line breaks. UTF-8 (with or without a
// byte order mark) or Windows-1250. The file is decoded once; records keep
// only the places of their fields in that text.
#include "data/cursor_dataset.h"

#include <vector>

class TextDataset : public CursorDataset {
public:
    // Throws TagoraError when the file cannot be read.
    explicit TextDataset(const QString& path);
    // Parses text already in memory (the table gets `tableName`).
    TextDataset(const QString& tableName, QString content);

    QChar delimiter() const { return m_delimiter; }

protected:
    void seekRow(int64_t row) override { m_row = size_t(row); }
    QVariant cell(int column) const override;

private:
    struct Span {
        quint32 start;
        quint32 length : 31;
        quint32 quoted : 1;  // doubled quotes inside to undo
    };
    void parse(const QString& tableName);
    QString spanText(const Span& span) const;

    QString m_text;
    QChar m_delimiter = QLatin1Char(',');
    std::vector<Span> m_spans;
    std::vector<quint32> m_rowStart;  // index of each record's first span; one extra at the end
    int m_width = 0;
    size_t m_row = 0;
};

// The delimiter a header line uses: the most frequent of tab, semicolon and
// comma outside quotes (tab, then semicolon win a tie); comma when none.
QChar DetectDelimiter(QStringView headerLine);
