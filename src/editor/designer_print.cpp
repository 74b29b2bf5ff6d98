#include "editor/designer_print.h"

#include "printing/print_state.h"
#include "ui/data/view_database_form.h"
#include "ui/print/ask_form.h"
#include "ui/print/print_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStatusBar>

namespace {

// The windows are made once, as children of the main window, and reused:
// the print dialog keeps its lists from one print to the next.
template <class Window>
Window& Reused(QWidget* parent)
{
    Window* window = parent ? parent->findChild<Window*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new Window(parent);
    return *window;
}

// The print runs under a wait cursor; a question to the operator shows the
// ordinary one.
struct NormalCursor {
    NormalCursor()
    {
        if (QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_set = QApplication::overrideCursor() != nullptr;
    }
    ~NormalCursor()
    {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    bool m_set = false;
};

}  // namespace

// The database window the main window browses with: one for the whole run,
// so the rows chosen for a print are the ones its grid last held.
bool DesignerPrintInteraction::ChooseRecords(TLabel& label, const QString& caption)
{
    NormalCursor cursor;
    return Reused<TViewDatabaseForm>(m_parent).ChooseRecords(label, caption);
}

std::vector<int64_t> DesignerPrintInteraction::SelectedRecords(TLabel&)
{
    return Reused<TViewDatabaseForm>(m_parent).SelectedRecords();
}

bool DesignerPrintInteraction::AskValuesBeforePrint(TLabel& label)
{
    NormalCursor cursor;
    return Reused<TAskForm>(m_parent).AskValuesBeforePrint(label, GlobalPrintState());
}

bool DesignerPrintInteraction::RunPrintDialog(TLabel& label, PrintDialogValues& values)
{
    NormalCursor cursor;
    return Reused<TPrintDlg>(m_parent).Run(label, values);
}

void DesignerPrintInteraction::Progress(int64_t done, int64_t total)
{
    if (m_status)
        m_status->showMessage(QStringLiteral("%1 / %2").arg(done).arg(total));
    // Printing runs on this thread; let the window show where it stands.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
