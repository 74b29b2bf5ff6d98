#pragma once
// Where the value of a text or barcode comes from: a plain object takes a
// table field and a computed date, a composed one the texts of other
// objects (the first of them shown in the dialog), joined by the
// components dialog and, for texts, calculated. The block keeps the working
// copy of what those small dialogs change until the dialog hands it back
// on OK, each dialog in its own way.
#include "ui/dialogs/date_time_form.h"
#include "ui/dialogs/multiplier_form.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TThermalObject;

class ValueSourceFields {
public:
    // Barcodes compose their value but never calculate it.
    enum Buttons { WithCalculation, WithoutCalculation };

    // `shown` answers the object the dialog shows (none outside Edit);
    // `showValue` puts a text into the dialog's value edit.
    ValueSourceFields(QWidget* dialog, Buttons buttons, std::function<const TThermalObject*()> shown,
                      std::function<void(const QString&)> showValue);
    QLabel* Source1Lbl;
    QComboBox* Source1CBox;  // the first source, chosen or typed
    QPushButton* FieldBtn;
    QPushButton* DateTimeBtn;
    QPushButton* MultiplierBtn;  // none without calculation
    QPushButton* AdvancedBtn;

    // Takes the working copy from the object.
    void Read(const TThermalObject& object);
    // Lists the sources `accept` lets through and shows the first working
    // source.
    void ListSources(const TThermalObject& self, const std::function<bool(const TThermalObject&)>& accept);
    // A composed text shows where its value comes from and how it is
    // calculated, and no table field or date of its own.
    void ShowTextButtons(const TThermalObject& object);

    // The table field chooser; a chosen field becomes the working one and
    // is answered, nothing is when cancelled or with no table open.
    QString ChooseField();
    // The components dialog, opened with the working sources after
    // `takeFirst` put in the first one as the dialog reads the list: on OK
    // what it composed becomes the working copy, its first source is shown
    // in the list and the joined value in the value edit.
    void Compose(const std::function<void(QStringList& sources)>& takeFirst);

    bool Advanced() const { return m_advanced; }
    const QString& Field() const { return m_field; }
    const DateSettings& Date() const { return m_date; }
    const QStringList& Sources() const { return m_sources; }
    const QStringList& Separators() const { return m_separators; }
    // The working sources with the first one as the list shows it, the
    // "none" word for an empty entry.
    QStringList ChosenSources() const;
    // A composed text takes back its sources, separators and calculation,
    // a plain one its table field and date.
    void HandBackToText(TThermalObject& object) const;

private:
    void AskForDateValue();
    void AskForCalculation();

    QWidget* m_dialog;
    std::function<const TThermalObject*()> m_shown;
    std::function<void(const QString&)> m_showValue;
    bool m_advanced = false;
    QString m_field;
    DateSettings m_date;
    CalculationSettings m_calculation;
    QStringList m_sources;
    QStringList m_separators;
};
