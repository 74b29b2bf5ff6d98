#include "ui/setup/printer_setup_dlg.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "model/label.h"
#include "printer/port_list.h"
#include "printer/port_names.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/distances_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPortSettings = QStringLiteral("PortSettings");

// The transmission parameters apply to the serial ports 1 to 4, and to a
// terminal device named by its path.
bool IsSerialChoice(const QString& port)
{
    const int n = PortNumberIn(port, "COM");
    if (ClassifyPortName(port) == PortKind::Serial)
        return n >= 1 && n <= 4 && port.compare(QStringLiteral("COM%1:").arg(n), Qt::CaseInsensitive) == 0;
    return port.startsWith(QLatin1String("/dev/tty"));
}

}  // namespace

TPrinterSetupDlg::TPrinterSetupDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSetupDlg"));
    auto* layout = new QVBoxLayout(this);

    auto* portRow = new QHBoxLayout;
    auto* portForm = new QFormLayout;
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("PortCombo"));
    // Paths and socket:// addresses are typed in.
    m_port->setEditable(true);
    m_port->setMinimumContentsLength(24);
    portForm->addRow(GetLangText(QStringLiteral("strPort")) + QLatin1Char(':'), m_port);
    portRow->addLayout(portForm);
    m_transmission = new QPushButton(QStringLiteral("&Parametry transmisji"), this);
    m_transmission->setObjectName(QStringLiteral("TransmissionBtn"));
    portRow->addWidget(m_transmission);
    layout->addLayout(portRow);

    m_distances = new TDistancesBox(this);
    layout->addWidget(m_distances);
    auto* restore = new QPushButton(QStringLiteral("Przywróć domyślne wartości"), this);
    restore->setObjectName(QStringLiteral("RestoreDefaultsBtn"));
    layout->addWidget(restore);

    // Present but not shown: the printer answers too few models' queries
    // for these to be offered.
    m_flash = new QCheckBox(GetLangText(QStringLiteral("strInOuterFlashMemory")), this);
    m_flash->setObjectName(QStringLiteral("FlashMemoryChBox"));
    m_flash->hide();
    layout->addWidget(m_flash);
    m_dpiGroup = new QGroupBox(GetLangText(QStringLiteral("strResolution")), this);
    m_dpiGroup->setObjectName(QStringLiteral("DPIRGrp"));
    m_dpi = new QButtonGroup(m_dpiGroup);
    auto* dpiLayout = new QHBoxLayout(m_dpiGroup);
    int id = 0;
    for (const char* text : {"200 dpi", "290 dpi", "300 dpi", "400 dpi"}) {
        auto* b = new QRadioButton(QLatin1String(text), m_dpiGroup);
        m_dpi->addButton(b, id++);
        dpiLayout->addWidget(b);
    }
    m_dpiGroup->hide();
    layout->addWidget(m_dpiGroup);
    auto* legacy = new QGroupBox(GetLangText(QStringLiteral("strPort")), this);
    legacy->setObjectName(QStringLiteral("PortRGrp"));
    m_legacyPort = new QButtonGroup(legacy);
    auto* legacyLayout = new QHBoxLayout(legacy);
    id = 0;
    for (const char* text : {"COM 1", "COM 2", "COM 3", "COM 4", "LPT 1", "LPT 2"}) {
        auto* b = new QRadioButton(QLatin1String(text), legacy);
        m_legacyPort->addButton(b, id++);
        legacyLayout->addWidget(b);
    }
    legacy->hide();
    layout->addWidget(legacy);
    connect(m_legacyPort, &QButtonGroup::idClicked, this, [this](int item) {
        m_portNumber = item + 1;
        m_transmission->setEnabled(item < 4);
    });
    m_readParameters = new QPushButton(QStringLiteral("&Odczytaj parametry z drukarki"), this);
    m_readParameters->setObjectName(QStringLiteral("ReadParametersBtn"));
    m_readParameters->hide();
    layout->addWidget(m_readParameters);

    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);

    connect(m_port, &QComboBox::currentTextChanged, this, &TPrinterSetupDlg::PortChosen);
    connect(restore, &QPushButton::clicked, this, [this] {
        if (const std::optional<TDistances> d = DefaultDistances(m_type, m_native))
            m_distances->SetOffsets(*d);
    });
    connect(m_transmission, &QPushButton::clicked, this, [this] {
        TTransmissionSetupDlg dialog(this);
        dialog.Fill(m_type, m_serial);
        if (dialog.exec() == QDialog::Accepted)
            m_serial = dialog.Values();
    });
    connect(m_readParameters, &QPushButton::clicked, this, &TPrinterSetupDlg::ReadParameters);
}

void TPrinterSetupDlg::Fill(const TLabel& label, const QStringList* ports)
{
    m_type = label.Printer;
    m_native = label.Native;
    setWindowTitle(GetLangText(QStringLiteral("strPrinterSettings")) + QStringLiteral(" - ") +
                   PrinterModelName(m_type));
    const TIniFile ini = TIniFile::Program();

    QStringList names = ports ? *ports : AvailablePortNames();
    names.removeAll(QStringLiteral("FILE:"));
    const QString current = ini.ReadBool(kSettings, QStringLiteral("PortWithLabel"), false)
                                ? label.Port.Name
                                : ini.ReadString(kSettings, QStringLiteral("PortName"), QStringLiteral("LPT1:"));
    // A port the list does not know (a file, a network printer) stays
    // selectable, so that OK does not move the printer elsewhere.
    if (!current.isEmpty() && !names.contains(current))
        names.prepend(current);
    m_port->blockSignals(true);
    m_port->clear();
    m_port->addItems(names);
    int index = m_port->findText(current);
    if (index < 0)
        index = m_port->findText(QStringLiteral("LPT1:"));
    m_port->setCurrentIndex(std::max(index, 0));
    m_port->blockSignals(false);
    PortChosen();

    m_distances->SetValues(ReadModelDistances(ini, m_type, m_native));
    m_flash->setChecked(ini.ReadBool(kSettings, QStringLiteral("FlashMemory"), false));
    m_portNumber = label.Port.Number;
    if (QAbstractButton* b = m_legacyPort->button(m_portNumber - 1))
        b->setChecked(true);
    m_dpi->button(FactorsForDpi(label.Dpi(), label.DPI).DpiClass)->setChecked(true);
    m_serial.BaudRate = ini.ReadInteger(kPortSettings, QStringLiteral("BaudRate"), 19200);
    m_serial.ByteSize = ini.ReadInteger(kPortSettings, QStringLiteral("ByteSize"), 8);
    m_serial.Parity = ini.ReadInteger(kPortSettings, QStringLiteral("Parity"), 0);
}

QString TPrinterSetupDlg::ChosenPort() const
{
    return m_port->currentText().trimmed();
}

bool TPrinterSetupDlg::Run(TLabel& label)
{
    Fill(label);
    if (exec() != QDialog::Accepted)
        return false;
    // The label's driver reads the serial parameters from the settings file
    // when it opens the port; the port itself travels with the label.
    TLabelProperties changed = label.Properties();
    changed.Port.Name = ChosenPort();
    changed.Port.Number = m_portNumber;
    label.SetProperties(changed);
    return true;
}

void TPrinterSetupDlg::PortChosen()
{
    m_transmission->setEnabled(IsSerialChoice(ChosenPort()));
}

void TPrinterSetupDlg::ReadParameters()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TThermalPrinter printer(ChosenPort());
    printer.SetModel(m_type);
    printer.OpenPort();
    try {
        m_dpi->button(printer.TestConnection() ? 1 : 0)->setChecked(true);
        m_flash->setChecked(printer.QueryMemory());
    } catch (const TagoraError&) {
        // The operator cancelled the port question: nothing was read.
    }
    printer.ClosePort();
    QApplication::restoreOverrideCursor();
}

void TPrinterSetupDlg::accept()
{
    const QString section = PrinterModelName(m_type);
    const TModelDistances d = m_distances->Values();
    QList<IniValue> values = {{section, QStringLiteral("Installed"), QString::number(d.Installed)}};
    for (size_t i = 0; i < kDistanceKeys.size(); ++i)
        values.append({section, QLatin1String(kDistanceKeys[i]), QString::number(d.Offsets[i])});
    values.append({kSettings, QStringLiteral("FlashMemory"), m_flash->isChecked() ? "1" : "0"});
    values.append({kSettings, QStringLiteral("PortName"), ChosenPort()});
    values.append({kPortSettings, QStringLiteral("BaudRate"), QString::number(m_serial.BaudRate)});
    values.append({kPortSettings, QStringLiteral("ByteSize"), QString::number(m_serial.ByteSize)});
    values.append({kPortSettings, QStringLiteral("Parity"), QString::number(m_serial.Parity)});
    TIniFile ini = TIniFile::Program();
    if (!ini.WriteValues(values)) {
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
        return;
    }
    QDialog::accept();
}
