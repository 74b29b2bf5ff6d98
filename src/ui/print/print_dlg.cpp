#include "ui/print/print_dlg.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/lenient_number.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "ui/data/database_dlg.h"
#include "ui/dialog_buttons.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/print/font_download.h"
#include "ui/print/integer_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

const QString kSettings = QStringLiteral("Settings");

// Models whose printers take TrueType fonts into their memory.
constexpr int kTrueTypeModels[] = {7, 10, 11, 12, 14, 15, 26, 27, 30, 33};

// The head distance shown when there is no settings file yet.
constexpr int kHead263[] = {0, 1, 13, 14};
constexpr int kHead559[] = {4, 5, 6, 7, 10, 11, 12, 15, 26, 27, 30, 33};
constexpr int kHead279[] = {8, 9, 37};
struct FactoryHeadOffset {
    std::span<const int> models;
    int offset;  // tenths of a millimetre
};
constexpr FactoryHeadOffset kFactoryHeadOffsets[] = {{kHead263, 263}, {kHead559, 559}, {kHead279, 279}};

// The distance keys of a model's section by the accessory installed.
constexpr const char* kAccessoryOffsetKeys[] = {nullptr, "CuttingOffset", "PeelingOffset", "TearingOffset"};
// The printer table's distance of each accessory when its key is missing.
constexpr int kPrinterTableOffsets[] = {0, 864, 686, 737};
// The head distance's lower limit depends on the printer chosen; this
// stands for it until a click looks it up.
constexpr int kLowestByPrinterList = std::numeric_limits<int>::min();
constexpr int kNoLowerLimit = -999999999;

bool Contains(std::span<const int> list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setMaximumWidth(80);
    return edit;
}

QRadioButton* Radio(QWidget* parent, QButtonGroup* group, int id, const char* name, const QString& caption)
{
    auto* button = Named(new QRadioButton(caption, parent), name);
    group->addButton(button, id);
    return button;
}

}  // namespace

TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintDlg"));
    setWindowTitle(Lang("strPrint"));
    m_pages = Named(new QTabWidget(this), "PageControl");
    BuildPrintPage();
    BuildDirectionPage();
    BuildOffsetsPage();
    BuildDatabasePage();
    BuildTrueTypePage();

    auto* buttons = OkCancelButtons(this);
    m_okBtn = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // Until the first Fill: the texts the dialog is made with.
    m_quantity->setText(QStringLiteral("3"));
    m_from->setText(QStringLiteral("1"));
    m_to->setText(QStringLiteral("1"));
    m_rangeQty->setText(QStringLiteral("1"));
}

void TPrintDlg::BuildPrintPage()
{
    auto* page = Named(new QWidget(m_pages), "TabSheet1");
    m_pages->addTab(page, Lang("strPrint"));
    auto* column = new QVBoxLayout(page);

    auto* params = Named(new QGroupBox(Lang("strPrintParameters"), page), "GroupBox1");
    auto* grid = new QGridLayout(params);
    int row = 0;
    grid->addWidget(Named(new QLabel(LangColon("strPrinter"), params), "Label10"), row, 0);
    m_printerLbl = Named(new QLabel(params), "PrinterLbl");
    grid->addWidget(m_printerLbl, row++, 1, 1, 2);
    m_printerCBox = Named(new QComboBox(params), "PrinterCBox");
    grid->addWidget(m_printerCBox, row++, 1, 1, 2);
    m_quantity = Edit(params, "QuantityEdit", 4);
    grid->addWidget(new QLabel(LangColon("strQuantity"), params), row, 0);
    grid->addWidget(m_quantity, row++, 1);
    m_copies = Edit(params, "CopiesEdit", 2);
    grid->addWidget(new QLabel(LangColon("strCopies"), params), row, 0);
    grid->addWidget(m_copies, row++, 1);
    m_heat = Named(new QComboBox(params), "HeadHeatCBox");
    grid->addWidget(new QLabel(LangColon("strHeadHeat"), params), row, 0);
    grid->addWidget(m_heat, row++, 1);
    m_speed = Named(new QComboBox(params), "PrintSpeedCBox");
    grid->addWidget(new QLabel(LangColon("strPrintSpeed"), params), row, 0);
    grid->addWidget(m_speed, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm/s"), params), row++, 2);
    column->addWidget(params);

    auto* columns = Named(new QGroupBox(Lang("strColumns"), page), "GroupBox2");
    auto* columnGrid = new QGridLayout(columns);
    m_columns = Edit(columns, "NoOfColumnsEdit");
    m_columnGap = Edit(columns, "ColumnGapEdit");
    m_columnShift = Edit(columns, "ColumnYShiftEdit");
    columnGrid->addWidget(new QLabel(LangColon("strNumberOfColumns"), columns), 0, 0);
    columnGrid->addWidget(m_columns, 0, 1);
    columnGrid->addWidget(new QLabel(LangColon("strDistanceBetweenColumns"), columns), 1, 0);
    columnGrid->addWidget(m_columnGap, 1, 1);
    columnGrid->addWidget(new QLabel(QStringLiteral("mm"), columns), 1, 2);
    columnGrid->addWidget(new QLabel(LangColon("strVerticalMove"), columns), 2, 0);
    columnGrid->addWidget(m_columnShift, 2, 1);
    columnGrid->addWidget(new QLabel(QStringLiteral("mm"), columns), 2, 2);
    column->addWidget(columns);

    auto* row2 = new QHBoxLayout;
    m_sendBitmaps = Named(new QCheckBox(Lang("strSendBitmaps"), page), "SendBitmapsChBox");
    m_clearMemory = Named(new QPushButton(Lang("strClearMemory"), page), "ClearMemoryBtn");
    connect(m_clearMemory, &QPushButton::clicked, this, &TPrintDlg::ClearMemory);
    row2->addWidget(m_sendBitmaps);
    row2->addStretch();
    row2->addWidget(m_clearMemory);
    column->addLayout(row2);
}

void TPrintDlg::BuildDirectionPage()
{
    auto* page = Named(new QWidget(m_pages), "TabSheet4");
    m_pages->addTab(page, Lang("strPrintOrientation") + QStringLiteral(" / ") + Lang("strCutter"));
    auto* column = new QVBoxLayout(page);

    auto* direction = new QGroupBox(Lang("strPrintOrientation"), page);
    auto* directionColumn = new QVBoxLayout(direction);
    m_direction = new QButtonGroup(direction);
    directionColumn->addWidget(Radio(direction, m_direction, 0, "TopDownRBtn", Lang("strTopDown")));
    directionColumn->addWidget(Radio(direction, m_direction, 2, "DownTopRBtn", Lang("strDownTop")));
    directionColumn->addWidget(Radio(direction, m_direction, 1, "LeftRightRBtn", Lang("strLeftRight")));
    directionColumn->addWidget(Radio(direction, m_direction, 3, "RightLeftRBtn", Lang("strRightLeft")));
    column->addWidget(direction);

    m_cuttingGroup = Named(new QGroupBox(Lang("strCutting"), page), "CuttingRGrp");
    auto* cutColumn = new QVBoxLayout(m_cuttingGroup);
    m_cutting = new QButtonGroup(m_cuttingGroup);
    cutColumn->addWidget(Radio(m_cuttingGroup, m_cutting, 0, "CuttingOff", Lang("strOff")));
    cutColumn->addWidget(Radio(m_cuttingGroup, m_cutting, 1, "CuttingAfterPrint", Lang("strAfterPrint")));
    auto* everyRow = new QHBoxLayout;
    everyRow->addWidget(Radio(m_cuttingGroup, m_cutting, 2, "CuttingAfterLabels", Lang("strAfterLabels")));
    m_cutEdit = Edit(m_cuttingGroup, "CutEdit");
    everyRow->addWidget(m_cutEdit);
    everyRow->addStretch();
    cutColumn->addLayout(everyRow);
    connect(m_cutting, &QButtonGroup::idToggled, this, &TPrintDlg::FollowCutting);
    column->addWidget(m_cuttingGroup);
    column->addStretch();
}

void TPrintDlg::BuildOffsetsPage()
{
    m_offsetsPage = Named(new QWidget(m_pages), "TabSheet3");
    m_pages->addTab(m_offsetsPage, Lang("strOffsets"));
    auto* column = new QVBoxLayout(m_offsetsPage);
    // The picture of the media path: head, sensor and cutter.
    auto* picture = new QHBoxLayout;
    for (const char* key : {"strPrintHead", "strPaperSensor", "strCutter"}) {
        auto* caption = new QLabel(Lang(key), m_offsetsPage);
        caption->setFrameShape(QFrame::Box);
        caption->setVisible(true);
        picture->addWidget(caption);
    }
    column->addLayout(picture);

    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const char* key, const char* editName, const char* buttonName, int lowest, int highest,
                   QLineEdit*& edit, QLabel** captionOut) {
        auto* caption = new QLabel(LangColon(key), m_offsetsPage);
        edit = Edit(m_offsetsPage, editName);
        QLineEdit* target = edit;
        auto* spin = new SpinButton(m_offsetsPage, QLatin1String(buttonName),
                                    [this, target, lowest, highest](int direction) {
                                        Spin(target, direction, lowest, highest);
                                    });
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(spin, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("mm"), m_offsetsPage), row++, 3);
        if (captionOut)
            *captionOut = caption;
        return spin;
    };
    add("strPrintOffset", "HeadOffsetEdit", "HeadOffsetBtn", kLowestByPrinterList, 9999, m_headOffset, nullptr);
    m_cutterOffsetBtn =
        add("strCutterOffset", "CutterOffsetEdit", "CutterOffsetBtn", 127, 999, m_cutterOffset, &m_cutterOffsetLbl);
    add("strMoveRight", "ColumnOffsetEdit", "ColumnOffsetBtn", 0, 999, m_columnOffset, nullptr);
    column->addLayout(grid);
    column->addStretch();
}

void TPrintDlg::BuildDatabasePage()
{
    auto* page = Named(new QWidget(m_pages), "TabSheet6");
    m_pages->addTab(page, Lang("strDatabase"));
    auto* column = new QVBoxLayout(page);
    m_quantityFromDatabase = Named(new QCheckBox(Lang("strQuantityFromDatabase"), page), "QuantityFromDatabase");
    column->addWidget(m_quantityFromDatabase);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(Named(new QLabel(LangColon("strField"), page), "Label14"));
    m_fieldLbl = Named(new QLabel(page), "FieldLbl");
    fieldRow->addWidget(m_fieldLbl);
    m_fieldBtn = Named(new QPushButton(Lang("strChooseField"), page), "FieldBtn");
    fieldRow->addWidget(m_fieldBtn);
    fieldRow->addStretch();
    column->addLayout(fieldRow);
    connect(m_quantityFromDatabase, &QCheckBox::toggled, this, [this](bool on) {
        m_fieldLbl->setEnabled(on);
        m_fieldBtn->setEnabled(on);
    });
    connect(m_fieldBtn, &QPushButton::clicked, this, &TPrintDlg::ChooseField);

    auto* records = Named(new QGroupBox(page), "GroupBox4");
    auto* grid = new QGridLayout(records);
    m_recordMode = new QButtonGroup(records);
    using M = RecordMode;
    grid->addWidget(Radio(records, m_recordMode, int(M::CurrentRecord), "PrintCurrentRBtn", Lang("strCurrentRecord")), 0, 0);
    grid->addWidget(Radio(records, m_recordMode, int(M::AllRecords), "PrintAllRBtn", Lang("strAllRecords")), 1, 0);
    grid->addWidget(Radio(records, m_recordMode, int(M::AllFromCurrent), "PrintFromCurrentRBtn", Lang("strAllFromCurrent")), 2, 0);
    grid->addWidget(Radio(records, m_recordMode, int(M::Range), "PrintRangeRBtn", Lang("strRange")), 3, 0);
    m_from = Edit(records, "FromEdit");
    m_to = Edit(records, "ToEdit");
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(Lang("strFrom"), records));
    range->addWidget(m_from);
    range->addWidget(new QLabel(Lang("strTo"), records));
    range->addWidget(m_to);
    grid->addLayout(range, 3, 1);
    grid->addWidget(Radio(records, m_recordMode, int(M::FromCurrentCount), "PrintFromCurrentQtyBtn", Lang("strFromCurrent")), 4, 0);
    m_rangeQty = Edit(records, "RangeQtyEdit");
    auto* count = new QHBoxLayout;
    count->addWidget(m_rangeQty);
    count->addWidget(new QLabel(Lang("strPieces"), records));
    grid->addLayout(count, 4, 1);
    grid->addWidget(Radio(records, m_recordMode, int(M::ChosenRecords), "PrintChosen", Lang("strChosenRecords")), 5, 0);
    connect(m_recordMode, &QButtonGroup::idClicked, this, &TPrintDlg::FollowRecordMode);
    column->addWidget(records);
    column->addStretch();
}

void TPrintDlg::BuildTrueTypePage()
{
    m_trueTypePage = Named(new QWidget(m_pages), "TabSheet2");
    m_pages->addTab(m_trueTypePage, QStringLiteral("True Type"));
    auto* column = new QVBoxLayout(m_trueTypePage);
    auto* fonts = Named(new QGroupBox(Lang("strFontsSaved"), m_trueTypePage), "GroupBox5");
    auto* fontColumn = new QVBoxLayout(fonts);
    m_fontStorage = new QButtonGroup(fonts);
    fontColumn->addWidget(Radio(fonts, m_fontStorage, 0, "FontPrinterMemory", Lang("strInPrinterMemory")));
    fontColumn->addWidget(Radio(fonts, m_fontStorage, 1, "FontFlashMemory", Lang("strInOuterFlashMemory")));
    fontColumn->addWidget(Radio(fonts, m_fontStorage, 2, "FontInnerFlash", Lang("strInInnerFlashMemory")));
    m_fontStorage->button(2)->setChecked(true);
    column->addWidget(fonts);
    auto* send = Named(new QPushButton(Lang("strSendFont"), m_trueTypePage), "SendFontBtn");
    connect(send, &QPushButton::clicked, this, &TPrintDlg::SendFont);
    column->addWidget(send);
    m_dontClearMemory = Named(new QCheckBox(Lang("strDontClearPrinterMemory"), m_trueTypePage), "DontClearPrinterMemory");
    column->addWidget(m_dontClearMemory);
    column->addStretch();
}

void TPrintDlg::ShowPrinterChoice()
{
    const TIniFile ini = TIniFile::Program();
    const bool choose = ini.ReadBool(kSettings, QStringLiteral("ChoosePrinterBeforePrint"), false);
    m_printerCBox->setVisible(choose);
    m_printerCBox->clear();
    if (!choose)
        return;
    m_printerCBox->addItem(ini.ReadString(QStringLiteral("Printer1"), QStringLiteral("Name"), QStringLiteral("Drukarka1")));
    m_printerCBox->addItem(ini.ReadString(QStringLiteral("Printer2"), QStringLiteral("Name"), QStringLiteral("Drukarka2")));
    const QString section = ini.ReadString(kSettings, QStringLiteral("DefaultPrinter"), QStringLiteral("Printer1"));
    QString name = ini.ReadString(section, QStringLiteral("Name"));
    if (name.isEmpty()) {
        const QChar last = section.isEmpty() ? QChar() : section.back();
        name = QStringLiteral("Drukarka") + (last.isDigit() ? QString(last) : QStringLiteral("1"));
    }
    m_printerCBox->setCurrentIndex(m_printerCBox->findText(name));
}

void TPrintDlg::Fill(TLabel& label, const PrintDialogValues& values)
{
    m_label = &label;
    m_values = values;
    const int model = values.model;
    const QString section = PrinterModelName(model);
    ShowPrinterChoice();

    const TIniFile ini = TIniFile::Program();
    if (QFileInfo::exists(ini.FileName())) {
        m_headOffset->setText(FormatLocaleTenthMm(ini.ReadInteger(section, QStringLiteral("PrintingOffset"), 0)));
        m_installed = ini.ReadInteger(section, QStringLiteral("Installed"), 0);
        if (ini.ReadBool(kSettings, QStringLiteral("GlobalHeat"), false))
            m_values.headHeat = ini.ReadInteger(kSettings, QStringLiteral("GlobalHeatValue"), 13);
        if (ini.ReadBool(kSettings, QStringLiteral("GlobalSpeed"), false))
            m_values.printSpeed = uint8_t(ini.ReadInteger(kSettings, QStringLiteral("GlobalSpeedValue"), 3));
    } else {
        m_installed = 0;
        bool factory = false;
        for (const FactoryHeadOffset& f : kFactoryHeadOffsets)
            if (Contains(f.models, model)) {
                m_headOffset->setText(FormatLocaleTenthMm(f.offset));
                factory = true;
            }
        // Other models keep what the edit showed; the very first time that
        // is the label's own distance.
        if (!factory && m_headOffset->text().isEmpty())
            m_headOffset->setText(FormatLocaleTenthMm(values.offsetY));
    }
    m_cutterOffset->setText(FormatLocaleTenthMm(values.cutterOffset));
    m_columnOffset->setText(FormatLocaleTenthMm(values.columnOffset));

    const bool accessory = m_installed != 0;
    m_cutterOffset->setEnabled(accessory);
    m_cutterOffsetLbl->setEnabled(accessory);
    m_cutterOffsetBtn->setEnabled(accessory);
    m_cuttingGroup->setEnabled(m_installed == 1);
    if (m_installed != 1)
        m_values.cutting = 0;

    m_printerLbl->setText(section);
    m_sendBitmaps->setChecked(values.sendBitmaps);
    m_quantity->setText(QString::number(values.quantity == 0 ? 1 : values.quantity));
    m_copies->setText(QString::number(values.copies));

    if (!IsDriverModel(model)) {
        const TThPrinterInfo* info = PrinterModel(model);
        m_heat->clear();
        m_speed->clear();
        if (info) {
            for (int level = 1; level <= info->MaxHeat; ++level)
                m_heat->addItem(QString::number(level));
            for (TPrintSpeed s : info->Speeds)
                m_speed->addItem(QLatin1String(PrintSpeedLabels[s]));
        }
        const int heat = m_values.headHeat - 1;
        m_heat->setCurrentIndex(heat >= 0 && heat < m_heat->count() ? heat : m_heat->count() / 2);
        const int speed = m_values.printSpeed < kPrintSpeedCount
                              ? m_speed->findText(QLatin1String(PrintSpeedLabels[m_values.printSpeed]))
                              : -1;
        m_speed->setCurrentIndex(speed >= 0 ? speed : std::min(1, m_speed->count() - 1));
    }

    if (QAbstractButton* cut = m_cutting->button(m_values.cutting))
        cut->setChecked(true);
    m_cutEdit->setText(m_values.cutting == 2 ? QString::number(values.cutEvery) : QStringLiteral("1"));
    FollowCutting();

    m_pages->setCurrentIndex(0);
    if (QAbstractButton* direction = m_direction->button(values.direction))
        direction->setChecked(true);
    m_columns->setText(QString::number(values.columns == 0 ? 1 : values.columns));
    m_columnGap->setText(FormatLocaleTenthMm(values.columnGap));
    m_columnShift->setText(FormatLocaleTenthMm(values.columnYShift));

    m_pages->setTabVisible(m_pages->indexOf(m_trueTypePage), Contains(kTrueTypeModels, model));
    const bool epl = IsEpl(model);
    m_clearMemory->setVisible(!epl);
    m_cuttingGroup->setVisible(!epl);
    m_cutEdit->setVisible(!epl);
    m_pages->setTabVisible(m_pages->indexOf(m_offsetsPage), !epl);

    m_quantityFromDatabase->setEnabled(label.Data() != nullptr);
    m_quantityFromDatabase->setChecked(values.quantityFromDatabase);
    m_fieldLbl->setEnabled(values.quantityFromDatabase);
    m_fieldBtn->setEnabled(values.quantityFromDatabase);
    m_fieldLbl->setText(values.quantityField);
    m_dontClearMemory->setChecked(values.dontClearPrinterMemory);

    if (QAbstractButton* mode = m_recordMode->button(int(values.recordMode)))
        mode->setChecked(true);
    m_from->setText(QString::number(values.rangeFrom));
    m_to->setText(QString::number(values.rangeTo));
    m_rangeQty->setText(QString::number(values.rangeCount));
    FollowRecordMode();

    m_quantity->setFocus();
    m_quantity->selectAll();
}

bool TPrintDlg::Run(TLabel& label, PrintDialogValues& values)
{
    Fill(label, values);
    if (exec() != QDialog::Accepted)
        return false;
    values = m_values;
    return true;
}

void TPrintDlg::FollowCutting()
{
    m_cutEdit->setEnabled(m_cutting->checkedId() == 2);
}

void TPrintDlg::FollowRecordMode()
{
    const int mode = m_recordMode->checkedId();
    m_from->setEnabled(mode == int(RecordMode::Range));
    m_to->setEnabled(mode == int(RecordMode::Range));
    m_rangeQty->setEnabled(mode == int(RecordMode::FromCurrentCount));
}

int TPrintDlg::HeadOffsetLowest() const
{
    // The head may come no nearer than 12.7 mm to the sensor only in this
    // one arrangement of the printer list (the list hidden: no limit).
    const int astromed = m_printerCBox->findText(QStringLiteral("Astromed Top Hand 2/Range Boss (300 dpi)"));
    return astromed == -1 - m_printerCBox->currentIndex() ? 127 : kNoLowerLimit;
}

void TPrintDlg::Spin(QLineEdit* edit, int direction, int lowest, int highest)
{
    if (lowest == kLowestByPrinterList)
        lowest = HeadOffsetLowest();
    const double value = std::round((LenientDouble(edit->text()) + 0.1 * direction) * 10.0);
    int tenths = int(std::clamp(value, double(kNoLowerLimit), -double(kNoLowerLimit)));
    if (direction > 0)
        tenths = std::min(tenths, highest);
    else
        tenths = std::max(tenths, lowest);
    edit->setText(FormatLocaleTenthMm(tenths));
    m_okBtn->setFocus();
}

void TPrintDlg::accept()
{
    // Every whole number first: a refused one leaves nothing written.
    struct IntegerField {
        QLineEdit* edit;
        const char* key;
        bool used;
    };
    const int mode = m_recordMode->checkedId();
    const IntegerField fields[] = {
        {m_quantity, "strQuantity", true},
        {m_copies, "strCopies", true},
        {m_columns, "strNumberOfColumns", true},
        {m_cutEdit, "strAfterLabels", m_cutting->checkedId() == 2 && m_cuttingGroup->isEnabled()},
        {m_from, "strFrom", mode == int(RecordMode::Range)},
        {m_to, "strTo", mode == int(RecordMode::Range)},
        {m_rangeQty, "strFromCurrent", mode == int(RecordMode::FromCurrentCount)},
    };
    int numbers[std::size(fields)] = {};
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (!fields[i].used)
            continue;
        // Counts of labels, copies, columns and records: a print of none
        // or fewer is no print.
        const std::optional<int> n = ReadIntegerField(this, fields[i].edit, Lang(fields[i].key), 1);
        if (!n) {
            for (QWidget* w = fields[i].edit; w; w = w->parentWidget())
                if (m_pages->indexOf(w) >= 0)
                    m_pages->setCurrentWidget(w);
            fields[i].edit->setFocus();
            return;
        }
        numbers[i] = *n;
    }

    PrintDialogValues& v = m_values;
    const int headOffset = ReadTenthMm(m_headOffset);
    const int cutterOffset = ReadTenthMm(m_cutterOffset);
    // The model's distances are written on every OK, changed or not.
    const QString section = PrinterModelName(v.model);
    QList<IniValue> ini = {{section, QStringLiteral("Installed"), QString::number(m_installed)},
                           {section, QStringLiteral("PrintingOffset"), QString::number(headOffset)}};
    if (m_installed >= 1 && m_installed <= 3)
        ini.append({section, QLatin1String(kAccessoryOffsetKeys[m_installed]), QString::number(cutterOffset)});
    TIniFile file = TIniFile::Program();
    if (!file.WriteValues(ini))
        CurrentPrompter().message(ErrorCaption(), file.ErrorString());

    v.sendBitmaps = m_sendBitmaps->isChecked();
    v.quantity = numbers[0];
    v.copies = numbers[1];
    if (!IsDriverModel(v.model)) {
        if (m_heat->currentIndex() >= 0)
            v.headHeat = m_heat->currentIndex() + 1;
        if (m_speed->currentIndex() >= 0) {
            int position = 0;
            while (position < kPrintSpeedCount && m_speed->currentText() != QLatin1String(PrintSpeedLabels[position]))
                ++position;
            if (position < kPrintSpeedCount)
                v.printSpeed = uint8_t(position);
        }
    }
    v.offsetY = headOffset;
    v.cutterOffset = cutterOffset;
    v.columnOffset = ReadTenthMm(m_columnOffset);
    v.cutting = uint8_t(std::max(m_cutting->checkedId(), 0));
    if (v.cutting == 2)
        v.cutEvery = numbers[3];
    ApplyPrinterChoice();
    v.direction = uint8_t(std::max(m_direction->checkedId(), 0));
    v.columns = numbers[2];
    v.columnGap = ReadTenthMm(m_columnGap);
    v.columnYShift = ReadTenthMm(m_columnShift);
    v.recordMode = mode >= 0 ? RecordMode(mode) : RecordMode::CurrentRecord;
    if (mode == int(RecordMode::Range)) {
        v.rangeFrom = numbers[4];
        v.rangeTo = numbers[5];
    }
    if (mode == int(RecordMode::FromCurrentCount))
        v.rangeCount = numbers[6];
    v.quantityFromDatabase = m_quantityFromDatabase->isChecked();
    v.quantityField = m_fieldLbl->text();
    v.dontClearPrinterMemory = m_dontClearMemory->isChecked();
    QDialog::accept();
}

void TPrintDlg::ApplyPrinterChoice()
{
    if (!m_printerCBox->isVisibleTo(this) || m_printerCBox->currentIndex() < 0 || !m_label)
        return;
    const TIniFile ini = TIniFile::Program();
    const QString section = QStringLiteral("Printer%1").arg(m_printerCBox->currentIndex() + 1);
    m_values.offsetY = ini.ReadInteger(section, QStringLiteral("PrintingOffset"), 559);
    const int accessory = ini.ReadInteger(section, QStringLiteral("CutterPeeler"), 0);
    if (accessory >= 1 && accessory <= 3)
        m_values.cutterOffset = ini.ReadInteger(section, QLatin1String(kAccessoryOffsetKeys[accessory]),
                                                kPrinterTableOffsets[accessory]);
    const int type = PrinterTypeByName(
        ini.ReadString(section, QStringLiteral("Model"), QStringLiteral("Citizen CLP 7202e (200 dpi)")));
    if (type >= 0) {
        m_label->SetPrinterModel(type);
        m_values.model = type;
    }
    TLabelProperties changed = m_label->Properties();
    changed.Port.Name = ini.ReadString(section, QStringLiteral("Port"), QStringLiteral("LPT1:"));
    m_label->SetProperties(changed);
}

void TPrintDlg::ClearMemory()
{
    if (!m_label)
        return;
    TThermalPrinter& printer = ThermalPrinter(*m_label);
    try {
        printer.OpenPort();
        if (IsAstroMed(m_values.model))
            printer.Send(QByteArray(1, TThermalPrinter::Soh()) + "EC\r\n");
        else
            printer.ClearMemory();
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    }
    printer.ClosePort();
}

void TPrintDlg::ChooseField()
{
    if (!m_label)
        return;
    if (!m_fieldChooser)
        m_fieldChooser = new TDatabaseDlg(this);
    // OK with no field chosen keeps the one there was, as the property
    // dialogs do.
    const std::optional<QString> chosen = m_fieldChooser->Run(*m_label, m_fieldLbl->text());
    if (chosen && !chosen->isEmpty())
        m_fieldLbl->setText(*chosen);
}

void TPrintDlg::SendFont()
{
    const QString path = QFileDialog::getOpenFileName(this, Lang("strSendFont"), QStringLiteral("/usr/share/fonts"),
                                                      QStringLiteral("Czcionki True Type (*.ttf)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CurrentPrompter().message(ErrorCaption(), file.errorString());
        return;
    }
    const FontDownload download = MakeFontDownload(file.read(kMaxFontBytes), m_fontStorage->checkedId());
    const QString port = TIniFile::Program().ReadString(kSettings, QStringLiteral("PortName"), QStringLiteral("LPT1:"));
    TThermalPrinter printer(port);
    try {
        printer.OpenPort();
        printer.Send(download.header);
        printer.Send(download.font);
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    }
    printer.ClosePort();
}
