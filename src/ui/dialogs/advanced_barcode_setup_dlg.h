#pragma once
// The components of a composed value: up to five objects whose texts are
// joined with a prefix, separators and a suffix. The barcode dialog opens
// it, and so do the text dialogs of the other composed kinds.
#include "ui/dialogs/property_dialog.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QLineEdit;
class TThermalObject;

class TAdvancedBarCodeSetupDlg : public PropertyDialog {
public:
    static constexpr int kSources = 5;
    static constexpr int kSeparators = 6;

    explicit TAdvancedBarCodeSetupDlg(QWidget* parent);
    QComboBox* SourceCBox[kSources];    // Source1CBox … Source5CBox
    QLineEdit* SepEdit[kSeparators];    // Sep0Edit … Sep5Edit

    // `self` is the object being composed: never offered as its own source.
    void Fill(const TThermalObject& self, const QStringList& sources, const QStringList& separators);
    // The five names (an empty entry is the "none" word) and six texts.
    QStringList Sources() const;
    QStringList Separators() const;
    // Sep0 + value 1 + Sep1 + … + value 5 + Sep5, where a value is the
    // current text of the named object, the name itself when no object has
    // that name, and nothing for the "none" word or an empty entry.
    QString Preview() const;

private:
    const TThermalObject* m_self = nullptr;
};

// An object's five sources ("none" for the unused ones) and six
// separators, whatever its lists held.
QStringList AllSources(const TThermalObject& object);
QStringList AllSeparators(const TThermalObject& object);

struct ComposedValue {
    QStringList sources;
    QStringList separators;
    QString preview;
};

// Opens the dialog for `self` and answers what it composed, or nothing
// when cancelled.
std::optional<ComposedValue> AskForComponents(QWidget* parent, const TThermalObject& self, const QStringList& sources,
                                              const QStringList& separators);
