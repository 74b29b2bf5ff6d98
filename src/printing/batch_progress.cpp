#include "printing/batch_progress.h"

#include <algorithm>

BatchProgress::BatchProgress(int64_t total, int labelsPerRecord, std::FILE* stream, bool live)
    : m_total(total), m_labelsPerRecord(labelsPerRecord), m_stream(stream), m_live(live)
{
    m_clock.start();
}

QString BatchProgress::Line(int64_t done, qint64 elapsedMs) const
{
    const double seconds = double(elapsedMs) / 1000.0;
    QString line = m_total > 0 ? QStringLiteral("records %1/%2").arg(done).arg(m_total)
                               : QStringLiteral("records %1").arg(done);
    // A quantity taken from a field is known only to the record loop.
    if (m_labelsPerRecord > 0)
        line += QStringLiteral(", labels %1").arg(done * m_labelsPerRecord);
    line += QStringLiteral(", %1 s").arg(seconds, 0, 'f', 1);
    if (seconds > 0.0)
        line += QStringLiteral(", %1 records/s").arg(qint64(double(done) / seconds));
    return line;
}

void BatchProgress::Update(int64_t done)
{
    if (!m_live)
        return;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastDraw < 100)
        return;
    m_lastDraw = now;
    std::fprintf(m_stream, "\r\033[K%s", Line(done, now).toLocal8Bit().constData());
    std::fflush(m_stream);
}

void BatchProgress::Finish(int64_t done, bool stopped, const QString& stoppedBy)
{
    QString line = Line(done, m_clock.elapsed());
    if (stopped)
        line += stoppedBy.isEmpty() ? QStringLiteral(" (stopped)") : QStringLiteral(" (stopped by %1)").arg(stoppedBy);
    std::fprintf(m_stream, "%s%s\n", m_live ? "\r\033[K" : "", line.toLocal8Bit().constData());
    std::fflush(m_stream);
}

ProgressDataset::ProgressDataset(std::unique_ptr<Dataset> inner, BatchProgress& progress, int64_t firstRecord)
    : m_inner(std::move(inner)), m_progress(progress), m_firstRecord(firstRecord)
{
}

int64_t ProgressDataset::Done() const
{
    const int64_t position = m_inner->eof() ? m_inner->recordCount() + 1 : m_inner->recNo();
    return std::max<int64_t>(0, position - m_firstRecord);
}

void ProgressDataset::Moved()
{
    m_furthest = std::max(m_furthest, Done());
    m_progress.Update(m_furthest);
}

void ProgressDataset::first()
{
    m_inner->first();
    Moved();
}

void ProgressDataset::next()
{
    m_inner->next();
    Moved();
}

void ProgressDataset::moveBy(int n)
{
    m_inner->moveBy(n);
    Moved();
}

void ProgressDataset::gotoBookmark(int64_t bookmark)
{
    m_inner->gotoBookmark(bookmark);
    Moved();
}

bool ProgressDataset::locate(const QString& field, const QString& value, LocateMode mode)
{
    const bool found = m_inner->locate(field, value, mode);
    Moved();
    return found;
}
