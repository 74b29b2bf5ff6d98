#include "ui/dialogs/text_setup_dlg.h"

#include "core/lenient_number.h"
#include "model/advanced_numerator.h"
#include "model/check_letters.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TTextSetupDlg::TTextSetupDlg(QWidget* parent)
    : PropertyDialog(parent, Lang("strText")),
      NameEdit(Named(new QLineEdit(this), "NameEdit")),
      TextEdit(Named(new QLineEdit(this), "TextEdit")),
      Fonts(this),
      GapEdit(Named(new QLineEdit(this), "GapEdit")),
      SlashZeroChBox(Named(new QCheckBox(Lang("strSlashZero"), this), "SlashZeroChBox")),
      CounterGroup(Named(new QGroupBox(Lang("strCounter"), this), "CounterGroup")),
      NumeratorChBox(Named(new QCheckBox(Lang("strCounter"), this), "NumeratorChBox")),
      StepEdit(Named(new QLineEdit(this), "StepEdit")),
      FillingZeroEdit(Named(new QLineEdit(this), "FillingZeroEdit")),
      SaveValueChBox(Named(new QCheckBox(Lang("strSaveValue"), this), "SaveValueChBox")),
      HexCounter(Named(new QCheckBox(Lang("strHexadecimal"), this), "HexCounter")),
      Geometry(new GeometryBlock(this)),
      OrientationRGrp(new OrientationGroup(this)),
      Length(this, "strCheckTextLength", "strMaximumTextLength"),
      AskChBox(Named(new QCheckBox(Lang("strAskBeforePrint"), this), "AskChBox")),
      InvisibleCBox(Named(new QCheckBox(Lang("strDontPrint"), this), "InvisibleCBox")),
      ValueSource(this, ValueSourceFields::WithCalculation, [this] { return m_object; },
                  [this](const QString& value) { TextEdit->setText(value); })
{
    setObjectName(QStringLiteral("TTextSetupDlg"));
    NameEdit->setMaxLength(30);
    FillingZeroEdit->setMaxLength(1);
    // The width and height of a printer-font text follow from its font and
    // value; they are shown, not typed.
    Geometry->WidthEdit->setReadOnly(true);
    Geometry->HeightEdit->setReadOnly(true);

    connect(NumeratorChBox, &QCheckBox::toggled, this, [this] { ShowCounterFields(); });
    connect(FieldBtn, &QPushButton::clicked, this, [this] { ValueSource.ChooseField(); });
    connect(ValueSource.AdvancedBtn, &QPushButton::clicked, this, [this] { OpenComponents(); });

    auto* form = new QFormLayout;
    form->addRow(LangColon("strName"), NameEdit);
    form->addRow(LangColon("strText"), TextEdit);
    form->addRow(ValueSource.Source1Lbl, Source1CBox);
    form->addRow(LangColon("strFont"), Fonts.Row());
    form->addRow(LangColon("strGap"), GapEdit);

    auto* counter = new QFormLayout(CounterGroup);
    counter->addRow(NumeratorChBox);
    counter->addRow(LangColon("strStep"), StepEdit);
    counter->addRow(LangColon("strLeadingZero"), FillingZeroEdit);
    counter->addRow(SaveValueChBox);
    counter->addRow(HexCounter);

    auto* checks = new QVBoxLayout;
    checks->addWidget(SlashZeroChBox);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(Length.CheckLength);
    lengthRow->addWidget(Length.MaxLengthEdit);
    checks->addLayout(lengthRow);
    checks->addWidget(AskChBox);
    checks->addWidget(InvisibleCBox);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FieldBtn, DateTimeBtn, MultiplierBtn, ValueSource.AdvancedBtn})
        buttons->addWidget(b);

    auto* middle = new QHBoxLayout;
    middle->addWidget(CounterGroup);
    middle->addWidget(OrientationRGrp);
    middle->addLayout(checks);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(middle);
    column->addWidget(Geometry);
    column->addLayout(buttons);
    column->addLayout(ButtonRow());
}

void TTextSetupDlg::ShowCounterFields()
{
    const bool on = NumeratorChBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{StepEdit, FillingZeroEdit, SaveValueChBox, HexCounter})
        w->setEnabled(on);
}

void TTextSetupDlg::OpenComponents()
{
    // An emptied list keeps the first source the text had.
    ValueSource.Compose([this](QStringList& sources) {
        if (!Source1CBox->currentText().isEmpty())
            sources[0] = Source1CBox->currentText();
    });
}

bool TTextSetupDlg::Edit(TNumerator& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TTextSetupDlg::Fill(const TNumerator& object)
{
    m_object = &object;
    ValueSource.Read(object);
    m_checkLetters = object.IsCheckLetterCounter();

    NameEdit->setText(object.ObjectName);
    TextEdit->setText(m_checkLetters ? CheckLetterEditForm(object.GetText()) : object.GetText());
    Fonts.Show(object.Font, object.Size);
    GapEdit->setText(QString::number(object.Gap));
    SlashZeroChBox->setChecked(object.SlashZero);
    NumeratorChBox->setChecked(object.IsNumerator);
    StepEdit->setText(QString::number(object.Step));
    FillingZeroEdit->setText(object.FillingZero);
    SaveValueChBox->setChecked(object.SaveValue);
    HexCounter->setChecked(object.HexCounter);
    ShowCounterFields();
    Geometry->ShowBoxOf(object);
    OrientationRGrp->SetOrientation(object.Orientation);
    Length.Show(object.LengthControl, object.TextLength);
    AskChBox->setChecked(object.Ask);
    InvisibleCBox->setChecked(object.Invisible);

    ValueSource.ListSources(object, GivesText);
    ValueSource.ShowTextButtons(object);
    TextEdit->setFocus();
}

bool TTextSetupDlg::Validate()
{
    QString text = TextEdit->text();
    if (m_checkLetters && !AcceptCheckLetterValue(text, false))
        return false;
    if (text.isEmpty()) {
        text = QStringLiteral(" ");
        TextEdit->setText(text);
    }
    const int limit = Length.Limit();
    if (Length.CheckLength->isChecked() && text.size() > limit) {
        ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(), Lang("strTextLengthBeyondMaximum") + QLatin1Char('!'),
                             QMessageBox::Ok});
        TextEdit->setFocus();
        return false;
    }
    BoxValues box = Geometry->ReadBox();
    return FitBoxToLabel(this, m_object ? m_object->Label() : nullptr, *Geometry, box);
}

void TTextSetupDlg::TakeBack(TNumerator& object) const
{
    const QString previousSource = object.Sources.value(0, NoneText());
    object.SetObjectName(NameEdit->text());
    object.Ask = AskChBox->isChecked();
    object.Orientation = uint8_t(OrientationRGrp->Orientation());
    object.Font = TPrinterFonts(Fonts.Font());
    object.Size = Fonts.Size();
    object.Gap = LenientInt(GapEdit->text());
    object.IsNumerator = NumeratorChBox->isChecked();
    object.Step = LenientInt(StepEdit->text());
    object.FillingZero = FillingZeroEdit->text();
    object.SlashZero = SlashZeroChBox->isChecked();
    object.SaveValue = SaveValueChBox->isChecked();
    const BoxValues box = Geometry->ReadBox();
    if (box.left != object.LeftMM || box.top != object.TopMM)
        object.SetBoundsMM(box.left, box.top, object.WidthMM, object.HeightMM);
    object.Invisible = InvisibleCBox->isChecked();
    object.LengthControl = Length.CheckLength->isChecked();
    object.TextLength = LenientInt(Length.MaxLengthEdit->text());
    object.HexCounter = HexCounter->isChecked();
    ValueSource.HandBackToText(object);
    const QString text = TextEdit->text().isEmpty() ? QStringLiteral(" ") : TextEdit->text();
    object.SetText(m_checkLetters ? WithCheckLetters(text) : text);
    object.SetModified(true);
    if (auto* advanced = dynamic_cast<TAdvancedNumerator*>(&object))
        advanced->RelinkFirstSource(previousSource);
}
