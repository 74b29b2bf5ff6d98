#pragma once
// "Tekst True Type": texts in an installed font, plain and composed.
#include "model/text_tt_render.h"
#include "ui/dialogs/counter_form.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/property_dialog.h"
#include "ui/dialogs/value_source_fields.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTextTT;

class TTextTTSetupDlg : public PropertyDialog {
public:
    explicit TTextTTSetupDlg(QWidget* parent);
    QLineEdit* NameEdit;
    QPlainTextEdit* WTextEdit;
    QComboBox* FontNameCBox;
    QComboBox* FontStyleCBox;  // normal, italic, bold, bold italic
    QLineEdit* FontSizeEdit;   // mm
    SpinButton* FontSizeBtn;
    QLineEdit* CharWidthEdit;  // mm, 0 for the font's own width
    QPushButton* FontBtn;
    QButtonGroup* JustificationRGrp;
    QCheckBox* WordBreakChBox;
    QCheckBox* ReversedChBox;
    QCheckBox* MirrorChBox;
    GeometryBlock* Geometry;
    OrientationGroup* OrientationRGrp;
    LengthCheck Length;
    QCheckBox* AskChBox;
    QCheckBox* InvisibleCBox;
    ValueSourceFields ValueSource;
    QComboBox* const Source1CBox = ValueSource.Source1CBox;
    QPushButton* PasteSpecialBtn;
    QPushButton* CounterBtn;

    bool Edit(TTextTT& object);
    void Fill(const TTextTT& object);
    void TakeBack(TTextTT& object) const;

    // The font the fields describe, the shown size turned back into points
    // (the size keeps its points when the field was not changed).
    TtFont ChosenFont() const;

protected:
    bool Validate() override;

private:
    void ShowFont(const TtFont& font);
    void PasteSpecial();

    const TTextTT* m_object = nullptr;
    TtFont m_font;
    QString m_shownSize;
    CounterSettings m_counter;
    int m_charOrientation = 0;
};

// A font size in points shown in tenths of a millimetre, and back.
int PointsToTenthMm(int points);
int TenthMmToPoints(int tenthMm);
