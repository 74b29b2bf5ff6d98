#include "ui/dialogs/barcode_setup_dlg.h"

#include "core/lenient_number.h"
#include "core/rounding.h"
#include "data/dataset.h"
#include "model/barcode.h"
#include "model/barcode_modules.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/barcode_dialog_rules.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/ean13_var_form.h"
#include "ui/dialogs/source_links.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr const char* kKindKeys[] = {"str3of9", "str93",  "str2of5", "str2of5Sum", "strEAN13",
                                     "strEAN13Var", "strEAN8", "strUPCA", "str128",  "strITF14"};
constexpr uint8_t kCentred = 3;
constexpr int kNoLimit = 32767;  // QLineEdit's own "no limit"


bool Upright(int orientation)
{
    return orientation == 1 || orientation == 3;
}

// Rectangles and pictures have no text; composed objects would feed back.
bool FeedsABarcode(const TThermalObject& o)
{
    return GivesText(o) && !o.IsAdvanced();
}

void FillNumbers(QComboBox* box, const std::vector<int>& values)
{
    const QSignalBlocker quiet(box);
    box->clear();
    for (int v : values)
        box->addItem(QString::number(v), v);
}

void SelectNumber(QComboBox* box, int value)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(value));
}

}  // namespace

TBarCodeSetupDlg::TBarCodeSetupDlg(QWidget* parent)
    : PropertyDialog(parent, Lang("strBarCode")),
      NameEdit(Named(new QLineEdit(this), "NameEdit")),
      KindCBox(Named(new QComboBox(this), "KindCBox")),
      ValueEdit(Named(new QLineEdit(this), "ValueEdit")),
      LineSizeCBox(Named(new QComboBox(this), "LineSizeCBox")),
      ThickBarLbl(new QLabel(QStringLiteral("Moduł szeroki:"), this)),
      ThickBarCBox(Named(new QComboBox(this), "ThickBarCBox")),
      HumanReadableChBox(Named(new QCheckBox(Lang("strHumanReadable"), this), "HumanReadableChBox")),
      SubsetGBox(Named(new QGroupBox(Lang("strSubset"), this), "SubsetGBox")),
      SubsetARBtn(Named(new QRadioButton(QStringLiteral("A"), SubsetGBox), "SubsetARBtn")),
      SubsetBRBtn(Named(new QRadioButton(QStringLiteral("B"), SubsetGBox), "SubsetBRBtn")),
      SubsetCRBtn(Named(new QRadioButton(QStringLiteral("C"), SubsetGBox), "SubsetCRBtn")),
      NumeratorChBox(Named(new QCheckBox(Lang("strCounter"), this), "NumeratorChBox")),
      StepLbl(new QLabel(LangColon("strStep"), this)),
      StepEdit(Named(new QLineEdit(this), "StepEdit")),
      FillingZeroLbl(new QLabel(LangColon("strLeadingZero"), this)),
      FillingZeroEdit(Named(new QLineEdit(this), "FillingZeroEdit")),
      SaveValueChBox(Named(new QCheckBox(Lang("strSaveValue"), this), "SaveValueChBox")),
      AlignmentGBox(Named(new QGroupBox(Lang("strAlignment"), this), "AlignmentGBox")),
      HCenterCBox(Named(new QCheckBox(Lang("strHorizontalCenter"), AlignmentGBox), "HCenterCBox")),
      VCenterCBox(Named(new QCheckBox(Lang("strVerticalCenter"), AlignmentGBox), "VCenterCBox")),
      Length(this, "strCheckCodeLength", "strMaxCodeLength"),
      ValueSource(this, ValueSourceFields::WithoutCalculation, [this] { return m_object; },
                  [this](const QString& value) { ValueEdit->setText(value); }),
      EAN13VarBtn(Named(new QPushButton(QStringLiteral("Kliknij"), this), "EAN13VarBtn")),
      EAN128Btn(Named(new QPushButton(this), "EAN128Btn")),
      Geometry(new GeometryBlock(this)),
      OrientationRGrp(new OrientationGroup(this)),
      AskChBox(Named(new QCheckBox(Lang("strAskBeforePrint"), this), "AskChBox")),
      InvisibleCBox(Named(new QCheckBox(Lang("strDontPrint"), this), "InvisibleCBox"))
{
    setObjectName(QStringLiteral("TBarCodeSetupDlg"));
    NameEdit->setMaxLength(30);
    FillingZeroEdit->setMaxLength(1);
    for (const char* key : kKindKeys)
        KindCBox->addItem(Lang(key));
    ThickBarLbl->hide();
    ThickBarCBox->hide();
    SubsetBRBtn->setChecked(true);

    connect(KindCBox, &QComboBox::currentIndexChanged, this, [this] {
        const int kind = BarcodeKindNames().indexOf(KindCBox->currentText());
        if (kind >= 0)
            m_kind = TBarcodes(kind);
        KindChanged();
    });
    connect(Length.CheckLength, &QCheckBox::clicked, this, [this] { KindChanged(); });
    connect(Length.MaxLengthEdit, &QLineEdit::editingFinished, this, [this] {
        if (Length.CheckLength->isChecked())
            KindChanged();
    });
    connect(LineSizeCBox, &QComboBox::currentIndexChanged, this, [this] { NarrowChosen(); });
    connect(ValueEdit, &QLineEdit::textChanged, this, [this] { ShowSymbolLength(); });
    for (QRadioButton* b : {SubsetARBtn, SubsetBRBtn, SubsetCRBtn})
        connect(b, &QRadioButton::toggled, this, [this] { ShowSymbolLength(); });
    connect(OrientationRGrp->Buttons, &QButtonGroup::idClicked, this, [this] { OrientationChosen(); });
    connect(NumeratorChBox, &QCheckBox::toggled, this, [this] { ShowCounterFields(); });
    connect(EAN13VarBtn, &QPushButton::clicked, this, [this] { OpenVariableMeasure(); });
    connect(EAN128Btn, &QPushButton::clicked, this, [this] { OpenPdf417(); });
    connect(AdvancedBtn, &QPushButton::clicked, this, [this] { OpenComponents(); });
    connect(ValueSource.FieldBtn, &QPushButton::clicked, this, [this] { TakeFieldValue(); });
    connect(Source1CBox, &QComboBox::activated, this, [this] { ShowSourceText(); });

    auto* subsetRow = new QHBoxLayout(SubsetGBox);
    for (QRadioButton* b : {SubsetARBtn, SubsetBRBtn, SubsetCRBtn})
        subsetRow->addWidget(b);
    auto* alignColumn = new QVBoxLayout(AlignmentGBox);
    alignColumn->addWidget(HCenterCBox);
    alignColumn->addWidget(VCenterCBox);

    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](QWidget* caption, QWidget* field, QWidget* extra = nullptr) {
        form->addWidget(caption, row, 0);
        form->addWidget(field, row, 1);
        if (extra)
            form->addWidget(extra, row, 2);
        ++row;
    };
    add(new QLabel(LangColon("strName"), this), NameEdit);
    add(new QLabel(LangColon("strBarCodeKind"), this), KindCBox, EAN13VarBtn);
    add(new QLabel(LangColon("strBarCodeValue"), this), ValueEdit, EAN128Btn);
    add(ValueSource.Source1Lbl, Source1CBox);
    add(new QLabel(LangColon("strModuleWidth"), this), LineSizeCBox);
    add(ThickBarLbl, ThickBarCBox);

    auto* counter = new QGridLayout;
    counter->addWidget(NumeratorChBox, 0, 0, 1, 2);
    counter->addWidget(StepLbl, 1, 0);
    counter->addWidget(StepEdit, 1, 1);
    counter->addWidget(FillingZeroLbl, 2, 0);
    counter->addWidget(FillingZeroEdit, 2, 1);
    counter->addWidget(SaveValueChBox, 3, 0, 1, 2);

    auto* checks = new QVBoxLayout;
    checks->addWidget(HumanReadableChBox);
    checks->addWidget(Length.CheckLength);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(LangColon("strMaxCodeLength"), this));
    lengthRow->addWidget(Length.MaxLengthEdit);
    checks->addLayout(lengthRow);
    checks->addWidget(AskChBox);
    checks->addWidget(InvisibleCBox);

    auto* middle = new QHBoxLayout;
    middle->addLayout(counter);
    middle->addWidget(SubsetGBox);
    middle->addWidget(AlignmentGBox);
    middle->addWidget(OrientationRGrp);
    middle->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AdvancedBtn, ValueSource.DateTimeBtn, ValueSource.FieldBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    // The block's buttons are made before the kind's buttons; Tab still
    // reaches those first and then the row below from left to right.
    setTabOrder(EAN128Btn, AdvancedBtn);
    setTabOrder(AdvancedBtn, ValueSource.DateTimeBtn);
    setTabOrder(ValueSource.DateTimeBtn, ValueSource.FieldBtn);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(middle);
    column->addWidget(Geometry);
    column->addLayout(buttons);
    column->addLayout(ButtonRow());
}

QLineEdit* TBarCodeSetupDlg::LengthEdit() const
{
    return m_turned ? Geometry->HeightEdit : Geometry->WidthEdit;
}

QLineEdit* TBarCodeSetupDlg::BarHeightEdit() const
{
    return m_turned ? Geometry->WidthEdit : Geometry->HeightEdit;
}

TSubset128 TBarCodeSetupDlg::ChosenSubset() const
{
    if (SubsetARBtn->isChecked())
        return ssA;
    if (SubsetCRBtn->isChecked())
        return ssC;
    return ssB;
}

void TBarCodeSetupDlg::KindChanged()
{
    EAN128Btn->hide();
    EAN13VarBtn->hide();
    SubsetGBox->hide();
    LineSizeCBox->setEnabled(true);
    HumanReadableChBox->setEnabled(true);
    switch (m_kind) {
    case bc128:
    case bcEAN128Dadure: SubsetGBox->show(); break;
    case bcPDF417:
        EAN128Btn->setText(QStringLiteral("Wartość"));
        EAN128Btn->show();
        LineSizeCBox->setEnabled(false);
        HumanReadableChBox->setEnabled(false);
        break;
    case bcEAN128:
        EAN128Btn->setText(QStringLiteral("Wartość"));
        EAN128Btn->show();
        break;
    case bcEAN13Var: EAN13VarBtn->show(); break;
    default: break;
    }
    if (const std::optional<int> limit = BarcodeValueLimit(m_kind, Length.Limit())) {
        // A value already longer than the limit is kept whole: the check on
        // OK tells the operator, the edit never cuts it silently.
        const int wanted = *limit > 0 ? *limit : kNoLimit;
        ValueEdit->setMaxLength(std::max<int>(wanted, ValueEdit->text().size()));
    }
    if (!m_showing)
        RebuildWidthLists();
    ShowSizeEdits();
    ShowSymbolLength();
}

void TBarCodeSetupDlg::RebuildWidthLists()
{
    const int previous = LineSizeCBox->currentIndex() >= 0 ? LineSizeCBox->currentData().toInt() : m_thin;
    FillNumbers(LineSizeCBox, NarrowBarWidths(m_kind, m_printerType));
    FillNumbers(ThickBarCBox, WideBarWidths(m_kind, m_printerType));
    const int kept = LineSizeCBox->findData(previous);
    SelectNumber(LineSizeCBox, kept >= 0 ? previous : LineSizeCBox->itemData(0).toInt());
    NarrowChosen();
}

void TBarCodeSetupDlg::NarrowChosen()
{
    if (LineSizeCBox->currentIndex() < 0)
        return;
    m_thin = LineSizeCBox->currentData().toInt();
    m_thick = WideForNarrow(m_kind, m_thin);
    SelectNumber(ThickBarCBox, m_thick);
    ShowSymbolLength();
    ValueEdit->setFocus();
}

void TBarCodeSetupDlg::ShowSizeEdits()
{
    const bool pdf = m_kind == bcPDF417;
    LengthEdit()->setEnabled(false);
    BarHeightEdit()->setEnabled(!pdf);
}

void TBarCodeSetupDlg::ShowSymbolLength()
{
    if (!m_object)
        return;
    const QString value = ValueEdit->text();
    const TSubset128 subset = ChosenSubset();
    int modules = 0;
    if (IsCode128Kind(m_kind))
        modules = Code128ModuleCount(value, subset);
    else
        modules = ModuleCount(m_kind, WithCheckDigit(m_kind, value), m_pdf.columns);
    if (m_kind == bcITF14)
        modules += RoundHalfEven(modules * 0.24);
    const double dot = m_object->DotSizeTenthMm();
    ShowTenthMm(LengthEdit(), RoundHalfEven(m_thin * modules * dot));
    if (m_kind == bcPDF417)
        ShowTenthMm(BarHeightEdit(), RoundHalfEven(dot * m_pdf.rows * m_thick));
}

void TBarCodeSetupDlg::OrientationChosen()
{
    const bool turned = !Upright(OrientationRGrp->Orientation());
    if (turned != m_turned) {
        const QString width = Geometry->WidthEdit->text();
        Geometry->WidthEdit->setText(Geometry->HeightEdit->text());
        Geometry->HeightEdit->setText(width);
        m_turned = turned;
    }
    ShowSizeEdits();
    ShowSymbolLength();
}

void TBarCodeSetupDlg::ShowCounterFields()
{
    const bool on = NumeratorChBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{StepLbl, StepEdit, FillingZeroLbl, FillingZeroEdit, SaveValueChBox})
        w->setEnabled(on);
}

void TBarCodeSetupDlg::OpenPdf417()
{
    if (m_kind != bcPDF417)
        return;
    TPDF417PropertiesForm form(this);
    Pdf417Settings settings = m_pdf;
    settings.value = ValueEdit->text();
    settings.hDimension = m_thin;
    settings.vDimension = m_thick;
    form.Fill(settings);
    if (form.exec() != QDialog::Accepted)
        return;
    m_pdf = form.Result();
    m_thin = m_pdf.hDimension;
    m_thick = m_pdf.vDimension;
    SelectNumber(LineSizeCBox, m_thin);
    SelectNumber(ThickBarCBox, m_thick);
    ValueEdit->setText(m_pdf.value);
    ShowSymbolLength();
}

void TBarCodeSetupDlg::OpenVariableMeasure()
{
    TEAN13VarForm form(this);
    form.Fill(ValueEdit->text());
    if (form.exec() == QDialog::Accepted)
        ValueEdit->setText(form.Value());
}

void TBarCodeSetupDlg::OpenComponents()
{
    // The list is hidden on a plain barcode: its entry means nothing there.
    ValueSource.Compose([this](QStringList& sources) {
        if (ValueSource.Advanced())
            sources[0] = Source1CBox->currentText();
    });
}

void TBarCodeSetupDlg::TakeFieldValue()
{
    const QString field = ValueSource.ChooseField();
    if (field.isEmpty() || !m_object)
        return;
    const TLabel* label = m_object->Label();
    if (const Dataset* data = label ? label->Data() : nullptr)
        ValueEdit->setText(data->value(label->MapFieldName(field)).toString());
}

void TBarCodeSetupDlg::ShowSourceText()
{
    if (!m_object || !m_object->Label())
        return;
    const TThermalObject* source = m_object->Label()->FindObject(Source1CBox->currentText());
    if (source && source->ObjectName != m_object->ObjectName)
        ValueEdit->setText(source->GetText());
}

bool TBarCodeSetupDlg::Edit(TBarCode& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TBarCodeSetupDlg::Fill(const TBarCode& object)
{
    m_object = &object;
    m_showing = true;
    ValueSource.Read(object);
    m_printerType = object.LabelPrinterType();
    m_kind = object.Kind;
    m_thin = object.ThinBar;
    m_thick = object.ThickBar;
    m_pdf = {QString(), object.Pdf417Truncated, object.Pdf417SecurityLevel, object.ThinBar, object.ThickBar,
             object.Pdf417Columns, object.Pdf417Rows};

    NameEdit->setText(object.ObjectName);
    AskChBox->setChecked(object.Ask);
    InvisibleCBox->setChecked(object.Invisible);
    m_turned = !Upright(object.Orientation);
    Geometry->ShowBoxOf(object);
    OrientationRGrp->SetOrientation(object.Orientation);
    {
        // A kind the list does not offer shows no selection.
        const QSignalBlocker quiet(KindCBox);
        KindCBox->setCurrentIndex(KindCBox->findText(BarcodeKindNames().value(m_kind)));
    }
    FillNumbers(LineSizeCBox, NarrowBarWidths(m_kind, m_printerType));
    FillNumbers(ThickBarCBox, WideBarWidths(m_kind, m_printerType));
    if (m_kind == bcITF14 && m_thin % 2 != 0)
        --m_thin;
    SelectNumber(LineSizeCBox, m_thin);
    SelectNumber(ThickBarCBox, m_thick);
    Length.Show(object.LengthControl, object.TextLength);
    ValueEdit->setMaxLength(kNoLimit);
    ValueEdit->setText(object.StoredText());
    SubsetARBtn->setChecked(object.Subset128 == ssA);
    SubsetBRBtn->setChecked(object.Subset128 == ssB);
    SubsetCRBtn->setChecked(object.Subset128 == ssC);
    KindChanged();
    HumanReadableChBox->setChecked(object.HumanReadable);
    NumeratorChBox->setChecked(object.IsNumerator);
    StepEdit->setText(QString::number(object.Step));
    FillingZeroEdit->setText(object.FillingZero);
    SaveValueChBox->setChecked(object.SaveValue);
    ShowCounterFields();
    HCenterCBox->setChecked(object.HAlignment == kCentred);
    VCenterCBox->setChecked(object.VAlignment == kCentred);

    // A composed barcode keeps its table field and date buttons.
    ValueSource.Source1Lbl->setVisible(ValueSource.Advanced());
    Source1CBox->setVisible(ValueSource.Advanced());
    if (ValueSource.Advanced()) {
        ValueSource.ListSources(object, FeedsABarcode);
        ShowSourceText();
    } else {
        Source1CBox->clear();
    }
    ValueSource.FieldBtn->setEnabled(HasOpenTable(object));
    m_showing = false;
    ShowSymbolLength();
    ValueEdit->setFocus();
}

bool TBarCodeSetupDlg::Validate()
{
    const QString value = ValueEdit->text();
    const QString error = BarcodeValueError(m_kind, value);
    if (!error.isEmpty()) {
        ShowDialogBox(this, {QMessageBox::Warning, ErrorCaption() + QStringLiteral("!!!"), error, QMessageBox::Ok});
        return false;
    }
    if (Length.CheckLength->isChecked() && LenientInt(Length.MaxLengthEdit->text()) < value.size()) {
        ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(), Lang("strCodeLengthBeyondMaximum"), QMessageBox::Ok});
        ValueEdit->setFocus();
        return false;
    }
    return true;
}

void TBarCodeSetupDlg::TakeBack(TBarCode& object) const
{
    BoxValues box = Geometry->ReadBox();
    int& barHeight = m_turned ? box.width : box.height;
    barHeight = BarHeightFromDialog(barHeight);
    const QStringList previousSources = object.Sources;
    // The list is hidden on a plain barcode: it takes the sources as the
    // components dialog left them.
    const QStringList sources = ValueSource.Advanced() ? ValueSource.ChosenSources() : ValueSource.Sources();

    object.SetObjectName(NameEdit->text());
    object.Ask = AskChBox->isChecked();
    object.Orientation = uint8_t(OrientationRGrp->Orientation());
    object.HumanReadable = HumanReadableChBox->isChecked();
    object.IsNumerator = NumeratorChBox->isChecked();
    object.Step = LenientInt(StepEdit->text());
    object.FillingZero = FillingZeroEdit->text();
    object.SaveValue = SaveValueChBox->isChecked();
    object.Subset128 = ChosenSubset();
    object.HAlignment = HCenterCBox->isChecked() ? kCentred : 0;
    object.VAlignment = VCenterCBox->isChecked() ? kCentred : 0;
    object.Invisible = InvisibleCBox->isChecked();
    TDateTimeForm::Apply(ValueSource.Date(), object);
    if (ValueSource.Advanced()) {
        object.ThinBar = m_thin;
        if (const std::optional<int> wide = AdvancedWide(m_kind, m_thin))
            object.ThickBar = *wide;
    } else {
        if (m_kind == bcPDF417) {
            object.ThinBar = m_thin;
            object.ThickBar = m_thick;
        } else {
            object.ThinBar = LineSizeCBox->currentIndex() >= 0 ? LineSizeCBox->currentData().toInt() : m_thin;
            if (ThickBarCBox->currentIndex() >= 0)
                object.ThickBar = ThickBarCBox->currentData().toInt();
            else if (const std::optional<int> wide = WideWhenUnlisted(m_kind, object.ThinBar))
                object.ThickBar = *wide;
        }
        object.LengthControl = Length.CheckLength->isChecked();
        object.TextLength = LenientInt(Length.MaxLengthEdit->text());
        object.Field = ValueSource.Field();
        object.Pdf417Truncated = m_pdf.truncated;
        object.Pdf417SecurityLevel = m_pdf.securityLevel;
        object.Pdf417Columns = m_pdf.columns;
        object.Pdf417Rows = m_pdf.rows;
    }
    object.Sources = sources;
    object.Separators = ValueSource.Separators();
    RelinkSources(object, previousSources, sources);
    object.SetKind(m_kind);
    object.SetBoundsMM(box.left, box.top, box.width, box.height);
    object.SetText(ValueEdit->text());
    object.SetModified(true);
    if (ValueSource.Advanced())
        object.RecomputeFromSources();
}
