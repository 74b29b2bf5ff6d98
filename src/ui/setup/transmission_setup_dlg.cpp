#include "ui/setup/transmission_setup_dlg.h"

#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/printer_distances.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QButtonGroup* AddRadioGroup(QGroupBox* box, std::initializer_list<const char*> keys)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const char* key : keys) {
        auto* radio = new QRadioButton(GetLangText(QLatin1String(key)), box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

TTransmissionSetupDlg::TTransmissionSetupDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TransmissionSetupDlg"));
    setWindowTitle(QStringLiteral("Parametry transmisji"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("SpeedCBox"));
    form->addRow(GetLangText(QStringLiteral("strSpeed")) + QLatin1Char(':'), m_speed);
    layout->addLayout(form);
    auto* bits = new QGroupBox(GetLangText(QStringLiteral("strDataBits")), this);
    bits->setObjectName(QStringLiteral("DataBitsRGrp"));
    m_bits = AddRadioGroup(bits, {"str7Bits", "str8Bits"});
    layout->addWidget(bits);
    auto* parity = new QGroupBox(GetLangText(QStringLiteral("strParity")), this);
    parity->setObjectName(QStringLiteral("ParityRGrp"));
    m_parity = AddRadioGroup(parity, {"strWithout", "strOddParity", "strEvenParity"});
    layout->addWidget(parity);
    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

void TTransmissionSetupDlg::Fill(int printerType, const TSerialParameters& values)
{
    m_speed->clear();
    for (int rate : OfferedBaudRates(printerType))
        m_speed->addItem(QString::number(rate), rate);
    m_speed->setCurrentIndex(m_speed->findData(OfferedBaudRate(printerType, values.BaudRate)));
    m_bits->button(values.ByteSize == 7 ? 0 : 1)->setChecked(true);
    m_parity->button(values.Parity >= 0 && values.Parity <= 2 ? values.Parity : 0)->setChecked(true);
}

TSerialParameters TTransmissionSetupDlg::Values() const
{
    TSerialParameters v;
    v.BaudRate = m_speed->currentData().toInt();
    v.ByteSize = m_bits->checkedId() == 0 ? 7 : 8;
    v.Parity = std::max(m_parity->checkedId(), 0);
    return v;
}
