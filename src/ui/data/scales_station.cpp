#include "ui/data/scales_station.h"

#include "core/ini_file.h"
#include "core/prompter.h"
#include "data/scale_reader.h"
#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "printer/port_names.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"
#include "ui/data/scales_options.h"
#include "ui/data/scales_options_form.h"

#include <QMdiSubWindow>

namespace {

bool Debug()
{
    return TIniFile::Program().ReadBool(QStringLiteral("Scales"), QStringLiteral("Debug"), false);
}

void Step(const QString& text)
{
    if (Debug())
        CurrentPrompter().message(QStringLiteral("Waga"), text);
}

}  // namespace

TScalesStation::TScalesStation(TMainForm& form) : QObject(&form), m_form(form) {}

TScalesStation::~TScalesStation()
{
    StopScales();
}

void TScalesStation::StopScales()
{
    m_reader.reset();
    m_child = nullptr;
}

void TScalesStation::StartScalesForLabel(TMDIChild* child)
{
    if (!child)
        return;
    TLabel& label = child->Label();
    // The labels per weighing are the program's, not the label file's.
    label.Weighing.LabelsNumber =
        TIniFile::Program().ReadInteger(QStringLiteral("Scales"), QStringLiteral("LabelsNumber"), 1);
    const QString port = ScalesPortName(label.Weighing.ScalesPort);
    if (m_reader && m_child == child && m_reader->PortName() == port && label.Weighing.Weighing)
        return;
    StopScales();
    if (!label.Weighing.Weighing)
        return;
    m_child = child;
    m_reader = StartScaleReader(label.Weighing.ScalesPort, true, this,
                                [this](const QString& weight) { WeightReceived(weight); }, &m_form,
                                QStringLiteral("Port wagi, COM%1, jest zajęty!!!"));
}

void TScalesStation::LabelClosing(TMDIChild* child)
{
    if (child == m_child)
        StopScales();
}

void TScalesStation::WeightReceived(const QString& weight)
{
    if (!m_child)
        return;
    ::WeightReceived(m_child->Label(), weight, GlobalPrintState(), m_totals);
    m_child->Surface().InvalidateSheet();
}

void TScalesStation::WeighOnce()
{
    TMDIChild* child = m_form.ActiveChild();
    if (!child)
        return;
    const int port = child->Label().Weighing.ScalesPort;
    // The label's own reader holds the line; it waits while the button asks.
    const bool restart = m_reader != nullptr;
    TMDIChild* served = m_child;
    StopScales();
    Step(QStringLiteral("Próbuję otworzyć port COM") + QString::number(port));
    QString reply, error;
    const std::optional<QString> weight = ::WeighOnce(SerialDevicePath(port), &reply, &error);
    if (error.isEmpty()) {
        Step(QStringLiteral("Port COM") + QString::number(port) + QStringLiteral(" otwarty."));
        Step(QStringLiteral("Wynik odebrany: ") + reply);
    }
    if (restart)
        StartScalesForLabel(served);
    if (!error.isEmpty()) {
        // A weighing that brought nothing is said, not passed over.
        CurrentPrompter().message(WarningCaption(), error);
        return;
    }
    if (!weight) {
        CurrentPrompter().message(WarningCaption(), QStringLiteral("Brak połączenia z wagą!!!"));
        return;
    }
    ::WeightReceived(child->Label(), *weight, GlobalPrintState(), m_totals);
    child->Surface().InvalidateSheet();
}

void TScalesStation::PrintSummary()
{
    const QString path = SummaryLabelPath();
    QList<TMDIChild*> before = m_form.Children();
    if (!m_form.OpenLabelFile(path))
        return;
    TMDIChild* child = m_form.ActiveChild();
    if (!child)
        return;
    const bool openedHere = !before.contains(child);
    PrintSummaryLabel(child->Label(), GlobalPrintState(), m_totals);
    // A summary label the operator had open stays open; one opened for the
    // print goes, without asking about the totals written into it.
    if (openedHere) {
        child->Label().ClearModified();
        if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
            window->close();
    }
}
