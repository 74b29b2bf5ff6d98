#include "ui/data/start_database_host.h"

#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "printing/print_state.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

QMdiSubWindow* WindowOf(TMDIChild* child)
{
    return qobject_cast<QMdiSubWindow*>(child->parentWidget());
}

}  // namespace

TMainFormStartHost::TMainFormStartHost(TMainForm& form)
    : StartDatabasePrinting(GlobalPrintState(), m_interaction), m_form(form), m_interaction(&form, form.statusBar())
{
}

std::vector<TLabel*> TMainFormStartHost::OpenLabels()
{
    std::vector<TLabel*> labels;
    for (TMDIChild* child : m_form.Children())
        labels.push_back(&child->Label());
    return labels;
}

void TMainFormStartHost::BringToFront(TLabel* label)
{
    for (TMDIChild* child : m_form.Children())
        if (&child->Label() == label)
            if (QMdiSubWindow* window = WindowOf(child); window && window->mdiArea())
                window->mdiArea()->setActiveSubWindow(window);
}

void TMainFormStartHost::CloseAllLabels()
{
    const QList<TMDIChild*> children = m_form.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QMdiSubWindow* window = WindowOf(*it))
            window->close();
}

void TMainFormStartHost::OpenLabelFile(const QString& path)
{
    m_form.OpenLabelFile(path);
}

TLabel* TMainFormStartHost::ActiveLabel()
{
    TMDIChild* child = m_form.ActiveChild();
    return child ? &child->Label() : nullptr;
}

QString TMainFormStartHost::RecentFile1()
{
    return m_form.RecentFiles().value(0);
}

void TMainFormStartHost::PrintLabels(TLabel& label, int quantity)
{
    StartDatabasePrinting::PrintLabels(label, quantity);
    for (TMDIChild* child : m_form.Children())
        if (&child->Label() == &label)
            child->Surface().InvalidateSheet();
}
