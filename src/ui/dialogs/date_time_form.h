#pragma once
// "Data i czas": a computed date written into a text, with its format and
// an offset in days, months or years.
#include "ui/dialogs/property_dialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TThermalObject;

struct DateSettings {
    bool active = false;
    QString format;
    int offset = 0;
    char kind = 'd';  // 'd' days, 'm' months, 'r' years
    QString field;    // database field that gives the offset
};

class TDateTimeForm : public PropertyDialog {
public:
    explicit TDateTimeForm(QWidget* parent);
    QCheckBox* ActiveBox;
    QComboBox* FormatCombo;
    QLineEdit* OffsetEdit;
    QComboBox* OffsetTypeCombo;
    QPushButton* FieldBtn;

    void Fill(const DateSettings& settings, const TThermalObject& object);
    DateSettings Result() const;
    static DateSettings Of(const TThermalObject& object);
    static void Apply(const DateSettings& settings, TThermalObject& object);

private:
    const TThermalObject* m_object = nullptr;
    QString m_field;
};

// The date button of the text and barcode dialogs: opens the form with the
// working copy's date settings, stores the confirmed settings back into
// `settings`, and answers the text the value edit then shows (the current
// date formatted with the chosen format and offset). A format that fails
// is reported (caption strError, strDateFormatError) and the format text
// is answered. Nothing when the form was cancelled or the date is off.
std::optional<QString> AskForDate(QWidget* parent, const TThermalObject& object, DateSettings& settings);
