#pragma once
// The shape every property dialog has: made once, filled from an object,
// shown modally, validated when OK is pressed (the dialog stays open while
// a rule fails) and copied back into the object only on OK.
#include "ui/property_editors.h"

#include <QDialog>
#include <QPointer>

class QBoxLayout;
class QPushButton;

class PropertyDialog : public QDialog {
public:
    PropertyDialog(QWidget* parent, const QString& caption);
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The close query: OK closes the dialog only when Validate allows it.
    void accept() override;

protected:
    virtual bool Validate() { return true; }
    // Shows the dialog modally with the default cursor and answers whether
    // OK closed it.
    bool RunModal();
    // "OK" and "Anuluj", right-aligned, for the bottom of a layout.
    QBoxLayout* ButtonRow();
    // Edit() of every property dialog: filled from the object, shown, and on
    // OK copied back into it; `shown`, the dialog's pointer to the object it
    // shows, is cleared afterwards.
    template <class Dialog, class Object, class Shown>
    bool FillShowTakeBack(Dialog& dialog, Object& object, const Shown*& shown)
    {
        dialog.Fill(object);
        const bool ok = RunModal();
        if (ok)
            dialog.TakeBack(object);
        shown = nullptr;
        return ok;
    }
};

// The registry's face of a dialog that lives for the whole program: it
// edits objects of class `Object` and refuses any other.
template <class Dialog, class Object>
class ReusedDialogEditor : public PropertyEditor {
public:
    explicit ReusedDialogEditor(Dialog* dialog) : m_dialog(dialog) {}
    bool Edit(TThermalObject& copy) override
    {
        auto* object = dynamic_cast<Object*>(&copy);
        return object && m_dialog && m_dialog->Edit(*object);
    }

private:
    QPointer<Dialog> m_dialog;
};
