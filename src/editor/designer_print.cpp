#include "editor/designer_print.h"

#include "settings/lang_resource.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QStatusBar>

bool DesignerPrintInteraction::RunPrintDialog(TLabel&, PrintDialogValues& values)
{
    bool ok = false;
    const QString caption = GetLangText(QStringLiteral("mnuPrint")).remove(QLatin1Char('&'));
    const int quantity = QInputDialog::getInt(m_parent, caption, caption, values.quantity, 1, 999999, 1, &ok);
    if (!ok)
        return false;
    values.quantity = quantity;
    return true;
}

void DesignerPrintInteraction::Progress(int64_t done, int64_t total)
{
    if (m_status)
        m_status->showMessage(QStringLiteral("%1 / %2").arg(done).arg(total));
    // Printing runs on this thread; let the window show where it stands.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
