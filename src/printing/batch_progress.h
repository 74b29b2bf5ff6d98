#pragma once
// The progress of a batch print on stderr: on a terminal one line redrawn
// at most ten times a second while the records go out, elsewhere (a log, a
// pipe) only the summary at the end.
#include "data/dataset.h"

#include <QElapsedTimer>
#include <cstdio>
#include <memory>

class BatchProgress {
public:
    // `total`: records the print will take (0 for a job without records).
    BatchProgress(int64_t total, int labelsPerRecord, std::FILE* stream, bool live);

    // The print stands on record `done` + 1; redraws when a tenth of a
    // second has passed since the last line.
    void Update(int64_t done);
    // The final line: records, labels, elapsed time and rate; `stoppedBy`
    // names what stopped the print, when something did.
    void Finish(int64_t done, bool stopped, const QString& stoppedBy = QString());

    // Text of the line, for tests.
    QString Line(int64_t done, qint64 elapsedMs) const;

private:
    int64_t m_total;
    int m_labelsPerRecord;
    std::FILE* m_stream;
    bool m_live;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1000;
};

// A table that tells the progress where the print stands whenever the
// print moves through it; everything else goes straight to the table.
class ProgressDataset : public Dataset {
public:
    ProgressDataset(std::unique_ptr<Dataset> inner, BatchProgress& progress, int64_t firstRecord);

    // The records moved past since the print began.
    int64_t Done() const;
    std::unique_ptr<Dataset> Release() { return std::move(m_inner); }

    QString tableName() const override { return m_inner->tableName(); }
    QStringList fieldNames() const override { return m_inner->fieldNames(); }
    QVariant value(const QString& field) const override { return m_inner->value(field); }
    // Straight to the table: asked for every field of every record.
    int fieldIndex(const QString& name) const override { return m_inner->fieldIndex(name); }
    QVariant valueAt(int index) const override { return m_inner->valueAt(index); }
    void first() override;
    void next() override;
    void moveBy(int n) override;
    bool eof() const override { return m_inner->eof(); }
    bool bof() const override { return m_inner->bof(); }
    int64_t recordCount() const override { return m_inner->recordCount(); }
    int64_t recNo() const override { return m_inner->recNo(); }
    int64_t bookmark() const override { return m_inner->bookmark(); }
    void gotoBookmark(int64_t bookmark) override;
    bool locate(const QString& field, const QString& value, LocateMode mode) override;

private:
    void Moved();

    std::unique_ptr<Dataset> m_inner;
    BatchProgress& m_progress;
    int64_t m_firstRecord;  // recNo of the first record the print takes
    int64_t m_furthest = 0;
};
