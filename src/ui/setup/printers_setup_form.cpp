#include "ui/setup/printers_setup_form.h"

#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "printer/port_list.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/distances_box.h"
#include "ui/setup/model_names.h"
#include "ui/setup/transmission_setup_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSettings = QStringLiteral("Settings");

QString Section(int index)
{
    return QStringLiteral("Printer%1").arg(index);
}

}  // namespace

TNamedPrinter ReadNamedPrinter(const TIniFile& ini, int index)
{
    const QString s = Section(index);
    const TNamedPrinter d;
    TNamedPrinter p;
    p.Name = ini.ReadString(s, QStringLiteral("Name"), QStringLiteral("Drukarka%1").arg(index));
    p.Model = ini.ReadString(s, QStringLiteral("Model"), d.Model);
    p.Port = ini.ReadString(s, QStringLiteral("Port"), d.Port);
    p.BaudRate = ini.ReadString(s, QStringLiteral("BaudRate"), d.BaudRate);
    p.ByteSize = ini.ReadInteger(s, QStringLiteral("ByteSize"), d.ByteSize);
    p.Parity = ini.ReadInteger(s, QStringLiteral("Parity"), d.Parity);
    p.Distances.Installed = ini.ReadInteger(s, QStringLiteral("CutterPeeler"), 0);
    for (size_t i = 0; i < kDistanceKeys.size(); ++i)
        p.Distances.Offsets[i] = ini.ReadInteger(s, QLatin1String(kDistanceKeys[i]), d.Distances.Offsets[i]);
    return p;
}

TPrintersSetupForm::TPrintersSetupForm(QWidget* parent, const QStringList* ports) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintersSetupForm"));
    setWindowTitle(QStringLiteral("Drukarki"));
    auto* top = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PrintersList"));
    m_list->addItems({QStringLiteral("Drukarka 1"), QStringLiteral("Drukarka 2")});
    m_list->setMaximumWidth(m_list->fontMetrics().horizontalAdvance(QStringLiteral("Drukarka 00")) + 24);
    top->addWidget(m_list);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    form->addRow(GetLangText(QStringLiteral("strName")) + QLatin1Char(':'), m_name);
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("ModelCBox"));
    for (const char* name : kOfferedModelNames)
        m_model->addItem(QLatin1String(name));
    form->addRow(GetLangText(QStringLiteral("strPrinter")) + QLatin1Char(':'), m_model);
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("PortCBox"));
    m_port->setEditable(true);
    QStringList names = ports ? *ports : AvailablePortNames();
    names.removeAll(QStringLiteral("FILE:"));
    m_port->addItems(names);
    form->addRow(GetLangText(QStringLiteral("strPort")) + QLatin1Char(':'), m_port);
    right->addLayout(form);

    m_serial = new QGroupBox(GetLangText(QStringLiteral("strTransmissionParameters")), this);
    m_serial->setObjectName(QStringLiteral("SerialGBox"));
    auto* serial = new QHBoxLayout(m_serial);
    auto* speed = new QGroupBox(GetLangText(QStringLiteral("strSpeed")), m_serial);
    m_speed = new QComboBox(speed);
    m_speed->setObjectName(QStringLiteral("SpeedCBox"));
    (new QVBoxLayout(speed))->addWidget(m_speed, 0, Qt::AlignTop);
    serial->addWidget(speed);
    auto* bits = new QGroupBox(GetLangText(QStringLiteral("strDataBits")), m_serial);
    m_bits = AddRadioGroup(bits, {"str7Bits", "str8Bits"});
    serial->addWidget(bits);
    auto* parity = new QGroupBox(GetLangText(QStringLiteral("strParity")), m_serial);
    m_parity = AddRadioGroup(parity, {"strWithout", "strOddParity", "strEvenParity"});
    serial->addWidget(parity);
    right->addWidget(m_serial);

    m_distances = new TDistancesBox(this);
    right->addWidget(m_distances);
    m_default = new QCheckBox(QStringLiteral("default printer"), this);
    m_default->setObjectName(QStringLiteral("DefaultPrinterChBox"));
    right->addWidget(m_default);
    top->addLayout(right);

    m_choose = new QCheckBox(QStringLiteral("Wybór drukarki aktywny"), this);
    m_choose->setObjectName(QStringLiteral("ChoosePrinterChBox"));
    auto* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_choose);
    layout->addWidget(buttons);

    connect(m_port, &QComboBox::currentTextChanged, this, &TPrintersSetupForm::FollowPort);
    connect(m_model, &QComboBox::currentTextChanged, this, [this] {
        // The speeds on offer follow the model; the chosen one stays when it can.
        const QString speed = m_speed->currentText();
        m_speed->clear();
        for (int rate : OfferedBaudRates(PrinterTypeByName(m_model->currentText())))
            m_speed->addItem(QString::number(rate));
        m_speed->setCurrentIndex(std::max(m_speed->findText(speed), 0));
    });
    connect(m_list, &QListWidget::currentRowChanged, this, &TPrintersSetupForm::RowChosen);
}

void TPrintersSetupForm::Load()
{
    m_choose->setChecked(TIniFile::Program().ReadBool(kSettings, QStringLiteral("ChoosePrinterBeforePrint"), false));
    Show(1);
}

void TPrintersSetupForm::Show(int index)
{
    m_shown = index;
    const TIniFile ini = TIniFile::Program();
    const TNamedPrinter p = ReadNamedPrinter(ini, index);
    m_list->blockSignals(true);
    m_list->setCurrentRow(index - 1);
    m_list->blockSignals(false);
    m_name->setText(p.Name);
    m_model->setCurrentIndex(m_model->findText(p.Model));
    if (m_port->findText(p.Port) < 0)
        m_port->addItem(p.Port);
    m_port->setCurrentText(p.Port);
    const int type = PrinterTypeByName(p.Model);
    m_speed->clear();
    for (int rate : OfferedBaudRates(type))
        m_speed->addItem(QString::number(rate));
    m_speed->setCurrentText(QString::number(OfferedBaudRate(type, p.BaudRate.toInt())));
    m_bits->button(p.ByteSize == 7 ? 0 : 1)->setChecked(true);
    m_parity->button(p.Parity >= 0 && p.Parity <= 2 ? p.Parity : 0)->setChecked(true);
    m_distances->SetValues(p.Distances);
    m_default->setChecked(ini.ReadString(kSettings, QStringLiteral("DefaultPrinter"), QStringLiteral("Printer1")) ==
                          Section(index));
    FollowPort();
}

void TPrintersSetupForm::FollowPort()
{
    const QString port = m_port->currentText();
    m_serial->setEnabled(port.contains(QLatin1String("COM")) && port.contains(QLatin1Char(':')));
}

void TPrintersSetupForm::SaveShown()
{
    const QString s = Section(m_shown);
    const TModelDistances d = m_distances->Values();
    QList<IniValue> values = {
        {s, QStringLiteral("Name"), m_name->text()},
        {s, QStringLiteral("Model"), m_model->currentText()},
        {s, QStringLiteral("Port"), m_port->currentText().trimmed()},
        {s, QStringLiteral("BaudRate"), m_speed->currentText()},
        {s, QStringLiteral("ByteSize"), QString::number(m_bits->checkedId() == 0 ? 7 : 8)},
        {s, QStringLiteral("Parity"), QString::number(std::max(m_parity->checkedId(), 0))},
        {s, QStringLiteral("CutterPeeler"), QString::number(d.Installed)},
    };
    for (size_t i = 0; i < kDistanceKeys.size(); ++i)
        values.append({s, QLatin1String(kDistanceKeys[i]), QString::number(d.Offsets[i])});
    if (m_default->isChecked())
        values.append({kSettings, QStringLiteral("DefaultPrinter"), s});
    TIniFile ini = TIniFile::Program();
    if (!ini.WriteValues(values))
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
}

void TPrintersSetupForm::RowChosen(int row)
{
    const int index = row + 1;
    if (index == m_shown || row < 0)
        return;
    if (CurrentPrompter().yesNo(windowTitle(), QStringLiteral("Zapisać zmiany w ustawieniach drukarki?")) == Answer::Yes)
        SaveShown();
    Show(index);
}

void TPrintersSetupForm::accept()
{
    SaveShown();
    TIniFile ini = TIniFile::Program();
    ini.WriteBool(kSettings, QStringLiteral("ChoosePrinterBeforePrint"), m_choose->isChecked());
    QDialog::accept();
}
