#pragma once
// Tables whose engine reads only forward from the start (Access files,
// ODBC result sets). The rows last read are kept, up to a window, so the
// browse window and short moves back cost nothing; a move further back
// reads from the start again, passing over the rows before it without
// converting them. A print of a million records holds one window.
#include "data/cursor_dataset.h"

#include <vector>

class ForwardDataset : public CursorDataset {
protected:
    // The engine's side. After restart() the next row is the first.
    virtual void restart() = 0;
    // Passes over one row; false at the end of the table.
    virtual bool skipRow() = 0;
    // Reads one row into `cells` (one per field); false at the end.
    virtual bool fetchRow(QVariant* cells) = 0;

    // For a backend whose engine already stands before the first row when
    // the table opens: the first read then needs no restart.
    void engineAtStart()
    {
        m_started = true;
        m_next = 0;
        m_windowFirst = 0;
    }

    void seekRow(int64_t row) override;
    QVariant cell(int column) const override;

private:
    [[noreturn]] void ended() const;

    size_t m_width = 0;
    std::vector<QVariant> m_window;  // rows by position modulo the window's rows
    int64_t m_windowFirst = 0;       // the rows held are m_windowFirst … m_next-1
    int64_t m_next = 0;              // the row the engine reads next
    bool m_started = false;
    int64_t m_current = 0;
};
