#include "ui/data/data_commands.h"

#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/data/connection_string_form.h"
#include "ui/data/scales_options_form.h"
#include "ui/data/scales_station.h"
#include "ui/data/start_database_host.h"
#include "ui/data/view_database_form.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>

namespace {

QString Lang(const char* key)
{
    return GetLangText(QLatin1String(key));
}

// A menu item gets its command (and counts as implemented for the menu
// updates from now on).
template <class Handler>
void On(TMainForm& form, const char* name, Handler handler)
{
    QAction* action = form.Action(QLatin1String(name));
    if (!action)
        return;
    action->setEnabled(true);
    action->setProperty("implemented", true);
    QObject::connect(action, &QAction::triggered, &form, handler);
}

QAction* NewAction(TMainForm& form, const char* name, const QString& text, const char* shortcut)
{
    auto* action = new QAction(text, &form);
    action->setObjectName(QLatin1String(name));
    if (*shortcut)
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    form.addAction(action);
    return action;
}

}  // namespace

DataWindows AttachDataWindows(TMainForm& form)
{
    DataWindows w;
    w.viewDatabase = new TViewDatabaseForm(&form);
    w.connectionString = new TConnectionStringForm(&form);
    w.scalesOptions = new TScalesOptionsForm(&form);
    w.scales = new TScalesStation(form);
    TMainForm* f = &form;

    // Every change of the table shows in the menu and on the label.
    const auto tableChanged = [f](TMDIChild* child) {
        child->Surface().InvalidateSheet();
        f->UpdateMenuItems();
    };
    On(form, "BaseOpenDatabaseItem", [f, tableChanged] {
        TMDIChild* child = f->ActiveChild();
        if (!child)
            return;
        const QString path = QFileDialog::getOpenFileName(
            f, Lang("strOpen"), DatabaseDialogFolder(child->Label()),
            Lang("strDatabaseFiles") + QStringLiteral(" (*.db *.dbf *.dat *.xls *.mdb *.txt *.DB *.DBF *.DAT *.XLS *.MDB *.TXT);;") +
                Lang("strAllFiles") + QStringLiteral(" (*)"));
        if (path.isEmpty())
            return;
        OpenDatabaseFile(child->Label(), path);
        tableChanged(child);
    });
    On(form, "BaseOpenODBCItem", [f, w, tableChanged] {
        TMDIChild* child = f->ActiveChild();
        if (!child)
            return;
        if (const std::optional<QString> connection = w.connectionString->Run()) {
            OpenDatabaseConnection(child->Label(), *connection);
            tableChanged(child);
        }
    });
    On(form, "BaseCloseDatabaseItem", [f, tableChanged] {
        if (TMDIChild* child = f->ActiveChild()) {
            CloseDatabase(child->Label());
            tableChanged(child);
        }
    });
    On(form, "BaseViewItem", [f, w, tableChanged] {
        if (TMDIChild* child = f->ActiveChild()) {
            w.viewDatabase->View(child->Label());
            tableChanged(child);
        }
    });
    QAction* start = NewAction(form, "StartDatabaseAction", Lang("strViewDatabase"), "F10");
    QObject::connect(start, &QAction::triggered, &form, [f, w] {
        TMainFormStartHost host(*f);
        w.viewDatabase->RunStartDatabase(host);
    });

    On(form, "LabelScalesSetupItem", [f, w] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        w.scales->StopScales();
        QApplication::restoreOverrideCursor();
        TMDIChild* child = f->ActiveChild();
        w.scalesOptions->Run(child ? &child->Label() : nullptr);
        w.scales->StartScalesForLabel(f->ActiveChild());
    });
    QAction* weigh = NewAction(form, "WeightBtn", QStringLiteral("Ważenie"), "");
    weigh->setToolTip(QStringLiteral("Ważenie"));
    weigh->setIcon(form.style()->standardIcon(QStyle::SP_ArrowDown));
    if (QToolBar* commands = form.findChild<QToolBar*>(QStringLiteral("CommandsBar")))
        commands->addAction(weigh);
    QObject::connect(weigh, &QAction::triggered, w.scales, &TScalesStation::WeighOnce);
    QAction* summary = NewAction(form, "PrintSummaryLabelAction", QStringLiteral("Etykieta zbiorcza"), "F12");
    QObject::connect(summary, &QAction::triggered, w.scales, &TScalesStation::PrintSummary);

    // The reader follows the active label window.
    if (auto* mdi = form.findChild<QMdiArea*>())
        QObject::connect(mdi, &QMdiArea::subWindowActivated, w.scales, [f, w] {
            TMDIChild* child = f->ActiveChild();
            if (child && !child->property("scalesFollowed").toBool()) {
                child->setProperty("scalesFollowed", true);
                QObject::connect(child, &TMDIChild::closing, w.scales, [w, child] { w.scales->LabelClosing(child); });
            }
            w.scales->StartScalesForLabel(child);
        });
    return w;
}
