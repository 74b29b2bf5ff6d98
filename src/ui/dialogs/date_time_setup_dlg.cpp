#include "ui/dialogs/date_time_setup_dlg.h"

#include "core/catalogue.h"
#include "model/date_time_text.h"
#include "model/label.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ClockCode {
    const char* letters;
    const char* key;
};

constexpr ClockCode kDplCodes[] = {
    {"A", "strWeekDayNumber"},   {"BCD", "strWeekDayAbbrev"}, {"EF", "strMonthNumber"},
    {"G..O", "strMonthName"},    {"PQ", "strDayOfMonth"},     {"RSTU", "strYear"},
    {"VW", "str24HourSystem"},   {"XY", "str12HourSystem"},   {"Za", "strMinutes"},
    {"bc", "strAM"},             {"def", "strNumberOfDaysSinceYearBegin"},
};

constexpr ClockCode kZplCodes[] = {{"#H", "strHour"}, {"#M", "strMinutes"}, {"#S", nullptr}};

template <size_t N>
QString CodeLines(const ClockCode (&codes)[N])
{
    QStringList lines;
    for (const ClockCode& code : codes)
        lines << (code.key ? QStringLiteral("%1 - %2").arg(QString::fromLatin1(code.letters), Lang(code.key))
                           : QString::fromLatin1(code.letters));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString ClockCodesText(int printerType)
{
    if (IsZpl(printerType))
        return CodeLines(kZplCodes);
    return CodeLines(kDplCodes);
}

TDateTimeSetupDlg::TDateTimeSetupDlg(QWidget* parent)
    : PropertyDialog(parent, Lang("strDateAndTime")),
      TextEdit(new QLineEdit(this)),
      CodesLbl(new QLabel(this)),
      Fonts(this),
      SlashZeroChBox(new QCheckBox(Lang("strSlashZero"), this)),
      OrientationRGrp(new OrientationGroup(this)),
      Geometry(new GeometryBlock(this)),
      SetPrinterTimeBtn(new QPushButton(Lang("strSynchronizeTime"), this))
{
    setObjectName(QStringLiteral("TDateTimeSetupDlg"));
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    TextEdit->setMaxLength(255);
    CodesLbl->setObjectName(QStringLiteral("CodesLbl"));
    SlashZeroChBox->setObjectName(QStringLiteral("SlashZeroChBox"));
    SetPrinterTimeBtn->setObjectName(QStringLiteral("SetPrinterTimeBtn"));
    // No printer language of this program has a command to set the clock
    // yet; the button stays where the operator expects it, inactive.
    SetPrinterTimeBtn->setEnabled(false);
    Geometry->WidthEdit->setReadOnly(true);
    Geometry->HeightEdit->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(LangColon("strFormatSpecification"), TextEdit);
    form->addRow(LangColon("strFont"), Fonts.Row());
    auto* side = new QVBoxLayout;
    side->addWidget(OrientationRGrp);
    side->addWidget(SlashZeroChBox);
    side->addWidget(SetPrinterTimeBtn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(CodesLbl);
    middle->addLayout(side);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(middle);
    column->addWidget(Geometry);
    column->addLayout(ButtonRow());
}

bool TDateTimeSetupDlg::Edit(TDateTimeTxt& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TDateTimeSetupDlg::Fill(const TDateTimeTxt& object)
{
    m_object = &object;
    TextEdit->setText(object.GetText());
    CodesLbl->setText(ClockCodesText(object.Label() ? object.Label()->PrinterType() : 0));
    Fonts.Show(object.Font, object.Size);
    SlashZeroChBox->setChecked(object.SlashZero);
    OrientationRGrp->SetOrientation(object.Orientation);
    Geometry->ShowBoxOf(object);
    TextEdit->setFocus();
}

bool TDateTimeSetupDlg::Validate()
{
    BoxValues box = Geometry->ReadBox();
    return FitBoxToLabel(this, m_object ? m_object->Label() : nullptr, *Geometry, box);
}

void TDateTimeSetupDlg::TakeBack(TDateTimeTxt& object) const
{
    const BoxValues box = Geometry->ReadBox();
    object.SetBoundsMM(box.left, box.top, box.width, box.height);
    object.Orientation = uint8_t(OrientationRGrp->Orientation());
    object.Font = TPrinterFonts(Fonts.Font());
    object.Size = Fonts.Size();
    object.SlashZero = SlashZeroChBox->isChecked();
    object.SetText(TextEdit->text());
    object.SetModified(true);
}
