#include "ui/dialogs/dialog_fields.h"

#include "core/lenient_number.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "data/dataset.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/data/database_dlg.h"
#include "ui/dialogs/dialog_boxes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

QString Lang(const char* key)
{
    return GetLangText(QString::fromLatin1(key));
}

QString LangColon(const char* key)
{
    return Lang(key) + QLatin1Char(':');
}

void ShowTenthMm(QLineEdit* edit, int tenthMm)
{
    edit->setText(FormatTenthMm(tenthMm));
}

int ReadTenthMm(const QLineEdit* edit)
{
    const double tenths = LenientDouble(edit->text()) * 10.0;
    return RoundHalfEven(std::clamp(tenths, double(-TThermalObject::kMaxGeometry), double(TThermalObject::kMaxGeometry)));
}

namespace {

QLineEdit* MmEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(5);
    edit->setMaximumWidth(60);
    return edit;
}

void AddRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* edit)
{
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm")), row, 2);
}

}  // namespace

GeometryBlock::GeometryBlock(QWidget* parent)
    : QGroupBox(Lang("strLocation"), parent),
      LeftEdit(MmEdit(this, "LeftEdit")),
      TopEdit(MmEdit(this, "TopEdit")),
      WidthEdit(MmEdit(this, "WidthEdit")),
      HeightEdit(MmEdit(this, "HeightEdit"))
{
    setObjectName(QStringLiteral("GeometryBlock"));
    auto* corner = new QGroupBox(Lang("strTopLeft"), this);
    auto* cornerGrid = new QGridLayout(corner);
    AddRow(cornerGrid, 0, QStringLiteral("X:"), LeftEdit);
    AddRow(cornerGrid, 1, QStringLiteral("Y:"), TopEdit);
    auto* size = new QGroupBox(Lang("strDimensions"), this);
    auto* sizeGrid = new QGridLayout(size);
    AddRow(sizeGrid, 0, LangColon("strWidth"), WidthEdit);
    AddRow(sizeGrid, 1, LangColon("strHeight"), HeightEdit);
    auto* row = new QHBoxLayout(this);
    row->addWidget(corner);
    row->addWidget(size);
}

void GeometryBlock::ShowBox(const BoxValues& box)
{
    ShowTenthMm(LeftEdit, box.left);
    ShowTenthMm(TopEdit, box.top);
    ShowTenthMm(WidthEdit, box.width);
    ShowTenthMm(HeightEdit, box.height);
}

void GeometryBlock::ShowBoxOf(const TThermalObject& object)
{
    ShowBox({object.LeftMM, object.TopMM, object.WidthMM, object.HeightMM});
}

BoxValues GeometryBlock::ReadBox() const
{
    return {ReadTenthMm(LeftEdit), ReadTenthMm(TopEdit), ReadTenthMm(WidthEdit), ReadTenthMm(HeightEdit)};
}

OrientationGroup::OrientationGroup(QWidget* parent)
    : QGroupBox(Lang("strOrientation"), parent), Buttons(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("OrientationRGrp"));
    static constexpr const char* kAngles[] = {"0°", "90°", "180°", "270°"};
    auto* column = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kAngles[i]), this);
        Buttons->addButton(button, i);
        column->addWidget(button);
    }
    Buttons->button(0)->setChecked(true);
}

void OrientationGroup::SetOrientation(int orientation)
{
    const int index = std::clamp(orientation, 1, 4) - 1;
    Buttons->button(index)->setChecked(true);
}

int OrientationGroup::Orientation() const
{
    return std::max(Buttons->checkedId(), 0) + 1;
}

LengthCheck::LengthCheck(QWidget* parent, const char* checkKey, const char* lengthKey)
    : CheckLength(new QCheckBox(Lang(checkKey), parent)), MaxLengthEdit(new QLineEdit(parent))
{
    CheckLength->setObjectName(QStringLiteral("CheckLength"));
    MaxLengthEdit->setObjectName(QStringLiteral("MaxLengthEdit"));
    MaxLengthEdit->setToolTip(Lang(lengthKey));
    MaxLengthEdit->setMaximumWidth(60);
    MaxLengthEdit->setEnabled(false);
    QObject::connect(CheckLength, &QCheckBox::toggled, MaxLengthEdit, &QLineEdit::setEnabled);
}

void LengthCheck::Show(bool on, int length)
{
    CheckLength->setChecked(on);
    MaxLengthEdit->setEnabled(on);
    MaxLengthEdit->setText(QString::number(length));
}

int LengthCheck::Limit() const
{
    return CheckLength->isChecked() ? LenientInt(MaxLengthEdit->text()) : 0;
}

SpinButton::SpinButton(QWidget* parent, const QString& name, std::function<void(int)> step)
    : QWidget(parent), Up(new QToolButton(this)), Down(new QToolButton(this))
{
    setObjectName(name);
    Up->setObjectName(QStringLiteral("Up"));
    Down->setObjectName(QStringLiteral("Down"));
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Up);
    column->addWidget(Down);
    QObject::connect(Up, &QToolButton::clicked, this, [step] { step(+1); });
    QObject::connect(Down, &QToolButton::clicked, this, [step] { step(-1); });
}

void StepTenthMm(QLineEdit* edit, int delta, int lowest, int highest)
{
    ShowTenthMm(edit, std::clamp(ReadTenthMm(edit) + delta, lowest, highest));
}

namespace {

// Answers true when the value may stay (it fits, or the operator let it
// shrink); false leaves the focus on the edit.
bool FitOne(QWidget* dialog, const char* key, int limit, int& value, QLineEdit* edit)
{
    if (value <= limit)
        return true;
    DialogBox box{QMessageBox::Warning, WarningCaption(), Lang(key), QMessageBox::Ok | QMessageBox::Cancel};
    if (ShowDialogBox(dialog, box) != QMessageBox::Ok) {
        edit->setFocus();
        return false;
    }
    value = limit;
    ShowTenthMm(edit, value);
    return true;
}

}  // namespace

bool FitBoxToLabel(QWidget* dialog, const TLabel* label, GeometryBlock& geometry, BoxValues& box)
{
    if (!label)
        return true;
    return FitOne(dialog, "strObjectWidthGreaterThanLabel", label->WidthMM, box.width, geometry.WidthEdit) &&
           FitOne(dialog, "strObjectHeightGreaterThanLabel", label->HeightMM, box.height, geometry.HeightEdit);
}

bool GivesText(const TThermalObject& object)
{
    return object.Type != otRectangle && object.Type != otLine && object.Type != otBitmapPicture;
}

QStringList SourceNames(const TThermalObject& self, const std::function<bool(const TThermalObject&)>& accept)
{
    QStringList names{NoneText()};
    if (const TLabel* label = self.Label()) {
        for (const auto& object : label->Objects()) {
            if (object->ObjectName != self.ObjectName && accept(*object))
                names << object->ObjectName;
        }
    }
    return names;
}

void ShowSource(QComboBox* box, const QString& name)
{
    const int index = box->findText(name);
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(name);
}

bool HasOpenTable(const TThermalObject& object)
{
    return object.Label() && object.Label()->Data();
}

QString ChooseDatabaseField(const TThermalObject& object)
{
    if (!HasOpenTable(object))
        return QString();
    TDatabaseDlg chooser(QApplication::activeWindow());
    return chooser.Run(*object.Label(), object.Field).value_or(QString());
}
