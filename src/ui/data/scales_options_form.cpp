#include "ui/data/scales_options_form.h"

#include "core/ini_file.h"
#include "data/scale_port.h"
#include "data/scale_reader.h"
#include "model/label.h"
#include "printer/port_names.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/setup/transmission_setup_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* AddRadio(QButtonGroup* group, QLayout* layout, QWidget* parent, const QString& text, int id)
{
    auto* radio = new QRadioButton(text, parent);
    group->addButton(radio, id);
    layout->addWidget(radio);
    return radio;
}

QLineEdit* GramEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

std::unique_ptr<TWeightThread> StartScaleReader(int port, bool weighing, QObject* receiver,
                                                std::function<void(const QString&)> callback, QWidget* parent,
                                                const QString& busyText)
{
    auto reader = std::make_unique<TWeightThread>(ScalesPortName(port), SerialDevicePath(port), weighing, receiver,
                                                  std::move(callback));
    if (!reader->PortOpened())
        ShowDialogBox(parent, {QMessageBox::Warning, WarningCaption(), busyText.arg(port), QMessageBox::Ok});
    return reader;
}

TScalesOptionsForm::TScalesOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScalesOptionsForm"));
    setWindowTitle(QStringLiteral("Parametry wagi"));
    auto* layout = new QVBoxLayout(this);

    auto* ports = new QGroupBox(this);
    ports->setObjectName(QStringLiteral("PortRGrp"));
    auto* portLayout = new QHBoxLayout(ports);
    m_port = new QButtonGroup(ports);
    for (int n = 1; n <= 4; ++n)
        AddRadio(m_port, portLayout, ports, QStringLiteral("  COM &%1").arg(n), n);
    layout->addWidget(ports);
    connect(m_port, &QButtonGroup::idClicked, this, &TScalesOptionsForm::PortChosen);

    m_on = new QCheckBox(QStringLiteral("Automatyczne ważenie włączone"), this);
    m_on->setObjectName(QStringLiteral("WeightOnStartChBox"));
    layout->addWidget(m_on);
    // The test reading follows the switch, as a label's reader does.
    connect(m_on, &QCheckBox::toggled, this, [this](bool on) {
        if (m_reader)
            m_reader->SetWeighing(on);
    });

    m_toFile = new QCheckBox(QStringLiteral("Wynik ważenia zapisz do pliku"), this);
    m_toFile->setObjectName(QStringLiteral("WeightToFileChBox"));
    layout->addWidget(m_toFile);
    auto* fileBox = new QWidget(this);
    auto* fileLayout = new QVBoxLayout(fileBox);
    auto* nameGroup = new QButtonGroup(fileBox);
    m_filenameAuto = AddRadio(nameGroup, fileLayout, fileBox, QStringLiteral("nazwa automatyczna (ddmmrr.dat)"), 0);
    m_filenameAuto->setObjectName(QStringLiteral("FileNameAutoCBox"));
    auto* fixedRow = new QHBoxLayout;
    m_filenameFixed = AddRadio(nameGroup, fixedRow, fileBox, QStringLiteral("nazwa określona:"), 1);
    m_filenameFixed->setObjectName(QStringLiteral("FilenameFixedCBox"));
    m_filename = new QLineEdit(fileBox);
    m_filename->setObjectName(QStringLiteral("FilenameEdit"));
    fixedRow->addWidget(m_filename, 1);
    fileLayout->addLayout(fixedRow);
    layout->addWidget(fileBox);

    m_thresholds = new QCheckBox(QStringLiteral("Sprawdzaj progi"), this);
    m_thresholds->setObjectName(QStringLiteral("ThresholdsChBox"));
    layout->addWidget(m_thresholds);
    auto* limits = new QFormLayout;
    m_upper = GramEdit(this, "UpperThresholdEdit");
    m_lower = GramEdit(this, "LowerThresholdEdit");
    const auto gramRow = [this](QLineEdit* edit) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("g"), this));
        return row;
    };
    limits->addRow(QStringLiteral("Górny próg:"), gramRow(m_upper));
    limits->addRow(QStringLiteral("Dolny próg:"), gramRow(m_lower));
    layout->addLayout(limits);

    auto* after = new QGroupBox(QStringLiteral(" Po sprawdzeniu "), this);
    after->setObjectName(QStringLiteral("AfterCheckRGrp"));
    auto* afterLayout = new QVBoxLayout(after);
    m_afterCheck = new QButtonGroup(after);
    AddRadio(m_afterCheck, afterLayout, after, QStringLiteral("drukuj etykietę"), 0);
    AddRadio(m_afterCheck, afterLayout, after, QStringLiteral("wyświetl komunikat"), 1);
    layout->addWidget(after);

    auto* bottom = new QFormLayout;
    m_labelsNumber = new QLineEdit(this);
    m_labelsNumber->setObjectName(QStringLiteral("LabelsNumberEdit"));
    bottom->addRow(QStringLiteral("Liczba etykiet drukowana po ważeniu:"), m_labelsNumber);
    m_test = new QLabel(QStringLiteral("0"), this);
    m_test->setObjectName(QStringLiteral("TestLbl"));
    bottom->addRow(QStringLiteral("Odczyt testowy:"), m_test);
    layout->addLayout(bottom);

    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

TScalesOptionsForm::~TScalesOptionsForm() = default;

void TScalesOptionsForm::Fill(const ScalesOptions& o)
{
    m_shownPort = o.port;
    m_port->button(o.port)->setChecked(true);
    m_on->setChecked(o.on);
    m_toFile->setChecked(o.toFile);
    (o.filenameAuto ? m_filenameAuto : m_filenameFixed)->setChecked(true);
    m_filename->setText(o.filename);
    m_thresholds->setChecked(o.thresholds);
    m_upper->setText(o.upperThreshold);
    m_lower->setText(o.lowerThreshold);
    m_afterCheck->button(o.afterCheck)->setChecked(true);
    m_labelsNumber->setText(o.labelsNumber);
}

ScalesOptions TScalesOptionsForm::Options() const
{
    ScalesOptions o;
    o.port = m_port->checkedId() > 0 ? m_port->checkedId() : 1;
    o.on = m_on->isChecked();
    o.toFile = m_toFile->isChecked();
    o.filenameAuto = m_filenameAuto->isChecked();
    o.filename = m_filename->text();
    o.thresholds = m_thresholds->isChecked();
    o.upperThreshold = m_upper->text();
    o.lowerThreshold = m_lower->text();
    o.afterCheck = std::max(m_afterCheck->checkedId(), 0);
    o.labelsNumber = m_labelsNumber->text();
    return o;
}

void TScalesOptionsForm::StartTestReader(int port)
{
    m_reader.reset();
    m_reader = StartScaleReader(port, m_on->isChecked(), this, [this](const QString& w) { m_test->setText(w); }, this,
                                QStringLiteral("Port wagi, COM%1, jest zajęty!!!"));
}

void TScalesOptionsForm::PortChosen(int port)
{
    if (port == m_shownPort)
        return;
    m_test->setText(QStringLiteral("0"));
    // The reader lets go of the old line first, so that a scale moved
    // between two ports is not counted as busy by its own reader.
    m_reader.reset();
    ScalePort probe;
    if (!probe.Open(SerialDevicePath(port), ScaleBaudRate())) {
        ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(),
                             QStringLiteral("Port COM%1 jest zajęty!!!").arg(port), QMessageBox::Ok});
        m_port->button(m_shownPort)->setChecked(true);
        StartTestReader(m_shownPort);
        return;
    }
    probe.Close();
    m_shownPort = port;
    StartTestReader(port);
}

bool TScalesOptionsForm::Run(TLabel* label)
{
    TIniFile ini = TIniFile::Program();
    Fill(ShownScalesOptions(label, ini));
    m_test->setText(QStringLiteral("0"));
    StartTestReader(m_shownPort);
    const bool ok = exec() == QDialog::Accepted;
    if (!ok)
        return false;
    const ScalesOptions options = Options();
    WriteScalesOptions(ini, options);
    if (label) {
        TLabelProperties properties = label->Properties();
        properties.Weighing = WeighingSettingsOf(options);
        label->SetProperties(properties);
    }
    return true;
}

void TScalesOptionsForm::done(int result)
{
    if (result == QDialog::Accepted) {
        bool number = false;
        m_labelsNumber->text().trimmed().toInt(&number);
        if (!number) {
            // Not a whole number: said, and the window stays open.
            ShowDialogBox(this, {QMessageBox::Critical, ErrorCaption(),
                                 QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(m_labelsNumber->text()),
                                 QMessageBox::Ok});
            return;
        }
    }
    m_reader.reset();
    QDialog::done(result);
}
