#include "data/forward_dataset.h"

#include "core/errors.h"

namespace {

// Rows kept behind the reading position, and how many of them a move back
// past the window reads again before its row.
constexpr int64_t kWindowRows = 256;
constexpr int64_t kRowsBefore = kWindowRows / 2;

}  // namespace

void ForwardDataset::ended() const
{
    throw TagoraError(QStringLiteral("Record not found: the table changed while it was open"));
}

void ForwardDataset::seekRow(int64_t row)
{
    if (m_window.empty()) {
        m_width = size_t(fieldNames().size());
        m_window.resize(size_t(kWindowRows) * m_width);
    }
    const size_t width = m_width;
    if (!m_started || row < m_windowFirst) {
        m_started = false;
        restart();
        m_started = true;
        m_next = 0;
        m_windowFirst = 0;
    }
    if (row >= m_next) {
        // Rows far ahead are passed over; the last few before the row are
        // read, so a step or two back stays in the window.
        const int64_t keepFrom = std::max<int64_t>(m_next, row - kRowsBefore);
        if (keepFrom > m_next) {
            for (; m_next < keepFrom; ++m_next)
                if (!skipRow())
                    ended();
            m_windowFirst = m_next;
        }
        for (; m_next <= row; ++m_next) {
            if (!fetchRow(m_window.data() + size_t(m_next % kWindowRows) * width))
                ended();
            m_windowFirst = std::max(m_windowFirst, m_next + 1 - kWindowRows);
        }
    }
    m_current = row;
}

QVariant ForwardDataset::cell(int column) const
{
    return m_window[size_t(m_current % kWindowRows) * m_width + size_t(column)];
}
