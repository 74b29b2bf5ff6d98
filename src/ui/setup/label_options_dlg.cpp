#include "ui/setup/label_options_dlg.h"

#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/lenient_number.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/model_names.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

namespace {

QString Text(const char* key)
{
    return GetLangText(QLatin1String(key));
}

// Group-box captions carry a blank on each side.
QGroupBox* Group(const char* key, const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(QLatin1Char(' ') + Text(key) + QLatin1Char(' '), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QButtonGroup* Radios(QGroupBox* box, std::span<const char* const> keys)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* radio = new QRadioButton(Text(keys[i]), box);
        group->addButton(radio, int(i));
        layout->addWidget(radio);
    }
    return group;
}

constexpr const char* kPaperKeys[] = {"strLabelKind", "strContinuous", "strBlackMark"};
constexpr const char* kPaintKeys[] = {"strBlackness", "strXOR"};
constexpr const char* kPaperNames[] = {"Label", "Continuous", "Reflective"};

}  // namespace

TLabelOptionsDlg::TLabelOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LabelOptionsDlg"));
    setWindowTitle(Text("strLabelProperties"));
    auto* layout = new QVBoxLayout(this);

    QGroupBox* size = Group("strLabelDimensions", "SizeGBox", this);
    auto* sizeForm = new QFormLayout(size);
    m_width = new QLineEdit(size);
    m_width->setObjectName(QStringLiteral("WidthEdit"));
    m_height = new QLineEdit(size);
    m_height->setObjectName(QStringLiteral("HeightEdit"));
    sizeForm->addRow(Text("strWidth") + QLatin1Char(':'), m_width);
    sizeForm->addRow(Text("strHeight") + QLatin1Char(':'), m_height);
    layout->addWidget(size);

    QGroupBox* paper = Group("strMediaKind", "PaperKindRGrp", this);
    m_paper = Radios(paper, kPaperKeys);
    layout->addWidget(paper);

    auto* printerForm = new QFormLayout;
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("PrinterCBox"));
    printerForm->addRow(Text("strPrinter") + QLatin1Char(':'), m_printer);
    layout->addLayout(printerForm);

    m_dpiGroup = Group("strResolution", "DPIRGrp", this);
    auto* dpiLayout = new QVBoxLayout(m_dpiGroup);
    m_fullDpi = new QRadioButton(m_dpiGroup);
    m_halfDpi = new QRadioButton(m_dpiGroup);
    dpiLayout->addWidget(m_fullDpi);
    dpiLayout->addWidget(m_halfDpi);
    layout->addWidget(m_dpiGroup);

    m_paintGroup = Group("strOverlaidComponentsDevelopmentMethod", "PaintModeRGrp", this);
    m_paint = Radios(m_paintGroup, kPaintKeys);
    layout->addWidget(m_paintGroup);

    m_readOnly = new QCheckBox(Text("strReadOnly"), this);
    m_readOnly->setObjectName(QStringLiteral("ReadOnlyCBox"));
    layout->addWidget(m_readOnly);

    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);

    connect(m_printer, &QComboBox::currentIndexChanged, this, &TLabelOptionsDlg::ModelChosen);
}

void TLabelOptionsDlg::Fill(const TLabel& label, bool newLabel, int defaultModel)
{
    m_newLabel = newLabel;
    int32_t width = label.WidthMM, height = label.HeightMM;
    int paper = label.PaperKind;
    int model = label.Printer;
    if (newLabel) {
        const TIniFile ini = TIniFile::Program();
        const QString section = QStringLiteral("Label");
        width = ini.ReadInteger(section, QStringLiteral("Width"), 600);
        height = ini.ReadInteger(section, QStringLiteral("Height"), 400);
        const QString name = ini.ReadString(section, QStringLiteral("Paper"), QStringLiteral("Label"));
        paper = 0;
        for (int i = 0; i < 3; ++i)
            if (name == QLatin1String(kPaperNames[i]))
                paper = i;
        model = defaultModel;
    }

    // A label on a model the list does not offer keeps it: OK must not move
    // it to another printer language behind the operator's back.
    m_printer->blockSignals(true);
    m_printer->clear();
    for (const char* name : kOfferedModelNames)
        m_printer->addItem(QLatin1String(name));
    if (PrinterModel(model) && m_printer->findText(PrinterModelName(model)) < 0)
        m_printer->addItem(PrinterModelName(model));
    int index = PrinterModel(model) ? m_printer->findText(PrinterModelName(model)) : -1;
    if (index < 0)
        index = m_printer->findText(QLatin1String(kFallbackModelName));
    m_printer->setCurrentIndex(index);
    m_printer->blockSignals(false);
    ModelChosen();
    (label.HPixelSize == 2 ? m_halfDpi : m_fullDpi)->setChecked(true);

    m_width->setText(FormatTenthMm(width));
    m_height->setText(FormatTenthMm(height));
    if (QAbstractButton* b = m_paper->button(std::clamp(paper, 0, 2)))
        b->setChecked(true);
    if (QAbstractButton* b = m_paint->button(label.PaintMode == 1 ? 1 : 0))
        b->setChecked(true);
    m_readOnly->setChecked(label.ReadOnly);
    m_width->setFocus();
    m_width->selectAll();
}

int TLabelOptionsDlg::ChosenModel() const
{
    return PrinterTypeByName(m_printer->currentText());
}

void TLabelOptionsDlg::ModelChosen()
{
    const int type = ChosenModel();
    const LabelOptionGroups groups = GroupsForModel(type);
    m_dpiGroup->setVisible(groups.resolution);
    m_paintGroup->setVisible(groups.overlap);
    if (const TThPrinterInfo* model = PrinterModel(type)) {
        m_fullDpi->setText(QString::asprintf(" &%d dpi", model->Dpi));
        m_halfDpi->setText(QString::asprintf(" &%d dpi", model->Dpi / 2));
    }
}

TLabelOptions TLabelOptionsDlg::Options() const
{
    TLabelOptions o;
    o.WidthMM = TenthMmFromText(m_width->text());
    o.HeightMM = TenthMmFromText(m_height->text());
    o.PaperKind = uint8_t(std::max(m_paper->checkedId(), 0));
    o.Printer = ChosenModel();
    o.DoubleDots = m_dpiGroup->isVisibleTo(this) && m_halfDpi->isChecked();
    o.PaintMode = m_paint->checkedId() == 1 ? 1 : 0;
    o.ReadOnly = m_readOnly->isChecked();
    return o;
}

void TLabelOptionsDlg::accept()
{
    TIniFile ini = TIniFile::Program();
    WriteLabelOptionDefaults(ini, Options(), m_newLabel);
    QDialog::accept();
}
