#pragma once
// The pieces every property dialog shares: millimetre edits, the geometry
// block, the orientation group, the length check, the spin buttons and the
// check of a box against the label's size.
#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TLabel;
class TThermalObject;

// Captions from the language resource; the colon form is how labels of
// edits read.
QString Lang(const char* key);
QString LangColon(const char* key);

// Gives a widget the name tests and style sheets find it by.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// "%.1f" of tenths of a millimetre into an edit, and back: read leniently,
// rounded to 0.1 mm.
void ShowTenthMm(QLineEdit* edit, int tenthMm);
int ReadTenthMm(const QLineEdit* edit);

struct BoxValues {
    int left = 0, top = 0, width = 0, height = 0;
};

// "Położenie": the top-left corner (X, Y) and the dimensions, in mm.
class GeometryBlock : public QGroupBox {
public:
    explicit GeometryBlock(QWidget* parent);
    QLineEdit* LeftEdit;
    QLineEdit* TopEdit;
    QLineEdit* WidthEdit;
    QLineEdit* HeightEdit;

    void ShowBox(const BoxValues& box);
    void ShowBoxOf(const TThermalObject& object);
    BoxValues ReadBox() const;
};

// " Kierunek ": 0°, 90°, 180°, 270°, standing for orientations 1 to 4.
class OrientationGroup : public QGroupBox {
public:
    explicit OrientationGroup(QWidget* parent);
    QButtonGroup* Buttons;
    void SetOrientation(int orientation);
    int Orientation() const;
};

// A maximum text length that applies only while its box is checked.
struct LengthCheck {
    QCheckBox* CheckLength;
    QLineEdit* MaxLengthEdit;
    // Builds both with the given captions and keeps the edit enabled only
    // while the box is checked.
    LengthCheck(QWidget* parent, const char* checkKey, const char* lengthKey);
    void Show(bool on, int length);
    int Limit() const;  // 0 when the box is not checked
};

// Two small arrow buttons that step a value.
class SpinButton : public QWidget {
public:
    SpinButton(QWidget* parent, const QString& name, std::function<void(int)> step);
    QToolButton* Up;
    QToolButton* Down;
};

// Steps the millimetre value of `edit` by `delta` tenths within the limits,
// re-rounded and re-displayed.
void StepTenthMm(QLineEdit* edit, int delta, int lowest, int highest);

// Validation of a box against its label (rectangle, line and the text
// dialogs): a width, then a height, larger than the label's is offered to
// shrink; OK shrinks it in the edit and in `box`, Cancel puts the focus on
// the edit and answers false so that the dialog stays open.
bool FitBoxToLabel(QWidget* dialog, const TLabel* label, GeometryBlock& geometry, BoxValues& box);

// Objects with a text another object can take: not rectangles, lines or
// pictures.
bool GivesText(const TThermalObject& object);
// The "none" word followed by the names of the label's other objects that
// `accept` lets through.
QStringList SourceNames(const TThermalObject& self, const std::function<bool(const TThermalObject&)>& accept);
// Selects `name` in a combo box, or, in an editable one, shows it typed
// when it is not in the list.
void ShowSource(QComboBox* box, const QString& name);

// The database field chooser of the label's open table; the chosen field's
// name, or empty when cancelled or when the label has no table open.
QString ChooseDatabaseField(const TThermalObject& object);
bool HasOpenTable(const TThermalObject& object);
