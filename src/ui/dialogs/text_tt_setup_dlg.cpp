#include "ui/dialogs/text_tt_setup_dlg.h"

#include "core/lenient_number.h"
#include "core/rounding.h"
#include "model/advanced_text_tt.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/ask_code_page_form.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/source_links.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSmallestSize = 1;     // 0.1 mm
constexpr int kLargestSize = 9999;   // 999.9 mm
constexpr int kVertical = 900;       // characters turned a quarter, in tenths of a degree

}  // namespace

int PointsToTenthMm(int points)
{
    return int(RoundDiv(int64_t(points) * 254, 72));
}

int TenthMmToPoints(int tenthMm)
{
    return std::max(1, int(RoundDiv(int64_t(tenthMm) * 72, 254)));
}

TTextTTSetupDlg::TTextTTSetupDlg(QWidget* parent)
    : PropertyDialog(parent, Lang("strTitleText")),
      NameEdit(Named(new QLineEdit(this), "NameEdit")),
      WTextEdit(Named(new QPlainTextEdit(this), "WTextEdit")),
      FontNameCBox(Named(new QComboBox(this), "FontNameCBox")),
      FontStyleCBox(Named(new QComboBox(this), "FontStyleCBox")),
      FontSizeEdit(Named(new QLineEdit(this), "FontSizeEdit")),
      FontSizeBtn(nullptr),
      CharWidthEdit(Named(new QLineEdit(this), "CharWidthEdit")),
      FontBtn(Named(new QPushButton(Lang("strChangeFont"), this), "FontBtn")),
      JustificationRGrp(new QButtonGroup(this)),
      WordBreakChBox(Named(new QCheckBox(Lang("strAutoLineBreak"), this), "WordBreakChBox")),
      ReversedChBox(Named(new QCheckBox(Lang("strInversion"), this), "ReversedChBox")),
      MirrorChBox(Named(new QCheckBox(Lang("strMirror"), this), "MirrorChBox")),
      Geometry(new GeometryBlock(this)),
      OrientationRGrp(new OrientationGroup(this)),
      Length(this, "strCheckTextLength", "strMaximumTextLength"),
      AskChBox(Named(new QCheckBox(Lang("strAskBeforePrint"), this), "AskChBox")),
      InvisibleCBox(Named(new QCheckBox(Lang("strDontPrint"), this), "InvisibleCBox")),
      ValueSource(this, ValueSourceFields::WithCalculation, [this] { return m_object; },
                  [this](const QString& value) { WTextEdit->setPlainText(value); }),
      PasteSpecialBtn(Named(new QPushButton(Lang("strPasteSpecial"), this), "PasteSpecialBtn")),
      CounterBtn(Named(new QPushButton(Lang("strCounter"), this), "CounterBtn"))
{
    setObjectName(QStringLiteral("TTextTTSetupDlg"));
    NameEdit->setMaxLength(30);
    FontSizeEdit->setMaxLength(5);
    FontSizeBtn = new SpinButton(this, QStringLiteral("FontSizeBtn"), [this](int direction) {
        StepTenthMm(FontSizeEdit, direction, kSmallestSize, kLargestSize);
        OKBtn->setFocus();
    });
    // The installed scalable families: what the renderer can draw at any size.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isSmoothlyScalable(family))
            FontNameCBox->addItem(family);
    }
    FontNameCBox->setEditable(true);
    FontNameCBox->setInsertPolicy(QComboBox::NoInsert);
    FontStyleCBox->addItems({Lang("strNormal"), Lang("strItalic"), Lang("strBold"), Lang("strBoldItalic")});

    auto* justification = Named(new QGroupBox(Lang("strJustification"), this), "JustificationRGrp");
    auto* justColumn = new QVBoxLayout(justification);
    const char* kJust[] = {"strLeftJustification", "strCenterJustification", "strRightJustification"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(Lang(kJust[i]), justification);
        JustificationRGrp->addButton(button, i);
        justColumn->addWidget(button);
    }
    JustificationRGrp->button(0)->setChecked(true);

    connect(FontBtn, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const TtFont current = ChosenFont();
        QFont font(current.Name);
        font.setPointSize(current.Size);
        font.setBold(current.Bold);
        font.setItalic(current.Italic);
        font.setUnderline(current.Underline);
        font.setStrikeOut(current.StrikeOut);
        const QFont chosen = QFontDialog::getFont(&ok, font, this, Lang("strFont"));
        if (!ok)
            return;
        TtFont picked = current;
        picked.Name = chosen.family();
        picked.Size = std::max(1, chosen.pointSize());
        picked.Bold = chosen.bold();
        picked.Italic = chosen.italic();
        picked.Underline = chosen.underline();
        picked.StrikeOut = chosen.strikeOut();
        ShowFont(picked);
    });
    connect(ValueSource.FieldBtn, &QPushButton::clicked, this, [this] { ValueSource.ChooseField(); });
    connect(PasteSpecialBtn, &QPushButton::clicked, this, [this] { PasteSpecial(); });
    connect(CounterBtn, &QPushButton::clicked, this, [this] {
        TCounterForm form(this);
        form.Fill(m_counter);
        if (form.exec() == QDialog::Accepted)
            m_counter = form.Result();
    });
    connect(ValueSource.AdvancedBtn, &QPushButton::clicked, this, [this] {
        // The list as it stands, emptied too, gives the first source.
        ValueSource.Compose([this](QStringList& sources) { sources[0] = Source1CBox->currentText(); });
    });

    auto* fontGroup = new QGroupBox(Lang("strFont"), this);
    auto* fontForm = new QFormLayout(fontGroup);
    fontForm->addRow(LangColon("strFontName"), FontNameCBox);
    fontForm->addRow(LangColon("strFontStyle"), FontStyleCBox);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(FontSizeEdit);
    sizeRow->addWidget(FontSizeBtn);
    sizeRow->addWidget(new QLabel(QStringLiteral("mm")));
    fontForm->addRow(LangColon("strSize"), sizeRow);
    fontForm->addRow(LangColon("strLettersWidth"), CharWidthEdit);
    fontForm->addRow(FontBtn);

    auto* form = new QFormLayout;
    form->addRow(LangColon("strName"), NameEdit);
    form->addRow(LangColon("strText"), WTextEdit);
    form->addRow(ValueSource.Source1Lbl, Source1CBox);

    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {WordBreakChBox, ReversedChBox, MirrorChBox, AskChBox, InvisibleCBox})
        checks->addWidget(box);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(Length.CheckLength);
    lengthRow->addWidget(Length.MaxLengthEdit);
    checks->addLayout(lengthRow);

    auto* middle = new QHBoxLayout;
    middle->addWidget(fontGroup);
    middle->addWidget(justification);
    middle->addWidget(OrientationRGrp);
    middle->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ValueSource.FieldBtn, ValueSource.DateTimeBtn, PasteSpecialBtn, CounterBtn,
                           ValueSource.MultiplierBtn, ValueSource.AdvancedBtn})
        buttons->addWidget(b);
    // The block's buttons are made before the dialog's own; Tab still
    // walks the row from left to right.
    setTabOrder(ValueSource.DateTimeBtn, PasteSpecialBtn);
    setTabOrder(PasteSpecialBtn, CounterBtn);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(middle);
    column->addWidget(Geometry);
    column->addLayout(buttons);
    column->addLayout(ButtonRow());
}

void TTextTTSetupDlg::ShowFont(const TtFont& font)
{
    m_font = font;
    const int index = FontNameCBox->findText(font.Name, Qt::MatchFixedString);
    if (index >= 0)
        FontNameCBox->setCurrentIndex(index);
    FontNameCBox->setEditText(index >= 0 ? FontNameCBox->itemText(index) : font.Name);
    FontStyleCBox->setCurrentIndex((font.Bold ? 2 : 0) + (font.Italic ? 1 : 0));
    ShowTenthMm(FontSizeEdit, PointsToTenthMm(font.Size));
    m_shownSize = FontSizeEdit->text();
}

TtFont TTextTTSetupDlg::ChosenFont() const
{
    TtFont font = m_font;
    font.Name = FontNameCBox->currentText();
    const int style = std::max(FontStyleCBox->currentIndex(), 0);
    font.Bold = style >= 2;
    font.Italic = style == 1 || style == 3;
    if (FontSizeEdit->text() != m_shownSize)
        font.Size = TenthMmToPoints(std::max(ReadTenthMm(FontSizeEdit), kSmallestSize));
    return font;
}

void TTextTTSetupDlg::PasteSpecial()
{
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    TAskCodePageForm form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    int codePage = 0;
    switch (form.Choice()) {
    case PasteCodePage::AsInFont: codePage = CodePageOfCharset(m_font.Charset); break;
    case PasteCodePage::Automatic: codePage = 0; break;
    case PasteCodePage::Fixed: codePage = form.CodePageNumber(); break;
    }
    WTextEdit->insertPlainText(ConvertPastedText(pasted, codePage));
}

bool TTextTTSetupDlg::Edit(TTextTT& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TTextTTSetupDlg::Fill(const TTextTT& object)
{
    m_object = &object;
    ValueSource.Read(object);
    m_counter = {object.IsNumerator, object.Step, object.FillingZero, object.SaveValue, object.HexCounter,
                 object.CharOrientation != 0};
    m_charOrientation = object.CharOrientation;

    NameEdit->setText(object.ObjectName);
    WTextEdit->setPlainText(object.GetText());
    TtFont font = object.Font;
    font.Color = object.Color;
    ShowFont(font);
    ShowTenthMm(CharWidthEdit, object.CharWidth);
    JustificationRGrp->button(std::min<int>(object.Just, tjRight))->setChecked(true);
    WordBreakChBox->setChecked(object.WordBreak);
    ReversedChBox->setChecked(object.Reversed);
    MirrorChBox->setChecked(object.Mirror);
    Geometry->ShowBoxOf(object);
    OrientationRGrp->SetOrientation(object.Orientation);
    Length.Show(object.LengthControl, object.TextLength);
    AskChBox->setChecked(object.Ask);
    InvisibleCBox->setChecked(object.Invisible);

    ValueSource.ListSources(object, GivesText);
    ValueSource.ShowTextButtons(object);
    WTextEdit->setFocus();
}

bool TTextTTSetupDlg::Validate()
{
    if (WTextEdit->toPlainText().isEmpty())
        WTextEdit->setPlainText(QStringLiteral(" "));
    const QString text = WTextEdit->toPlainText();
    if (Length.CheckLength->isChecked() && text.size() > Length.Limit()) {
        ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(), Lang("strTextLengthBeyondMaximum") + QLatin1Char('!'),
                             QMessageBox::Ok});
        WTextEdit->setFocus();
        return false;
    }
    BoxValues box = Geometry->ReadBox();
    return FitBoxToLabel(this, m_object ? m_object->Label() : nullptr, *Geometry, box);
}

void TTextTTSetupDlg::TakeBack(TTextTT& object) const
{
    const QStringList previousSources{object.Sources.value(0)};
    object.SetObjectName(NameEdit->text());
    object.Ask = AskChBox->isChecked();
    const TtFont font = ChosenFont();
    object.Font = font;
    object.Color = font.Color;
    object.Just = TJust(std::max(JustificationRGrp->checkedId(), 0));
    object.CharWidth = std::max(ReadTenthMm(CharWidthEdit), 0);
    object.WordBreak = WordBreakChBox->isChecked();
    const BoxValues box = Geometry->ReadBox();
    object.SetBoundsMM(box.left, box.top, box.width, box.height);
    object.Orientation = uint8_t(OrientationRGrp->Orientation());
    object.SetReversed(ReversedChBox->isChecked());
    object.Mirror = MirrorChBox->isChecked();
    object.Invisible = InvisibleCBox->isChecked();
    object.LengthControl = Length.CheckLength->isChecked();
    object.TextLength = LenientInt(Length.MaxLengthEdit->text());
    // The vertical switch keeps a turned character's own angle; it only
    // says whether the characters are turned at all.
    object.CharOrientation = m_counter.vertical ? (m_charOrientation != 0 ? m_charOrientation : kVertical) : 0;
    object.IsNumerator = m_counter.isNumerator;
    object.Step = m_counter.step;
    object.FillingZero = m_counter.fillingZero;
    object.SaveValue = m_counter.saveValue;
    object.HexCounter = m_counter.hex;
    ValueSource.HandBackToText(object);
    object.SetText(WTextEdit->toPlainText().isEmpty() ? QStringLiteral(" ") : WTextEdit->toPlainText());
    object.SetModified(true);
    if (ValueSource.Advanced()) {
        // Only the first source feeds a composed TrueType text.
        RelinkSources(object, previousSources, {object.Sources.value(0)});
        object.RecomputeFromSources();
    }
}
