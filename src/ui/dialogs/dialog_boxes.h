#pragma once
// The message boxes of the property dialogs. They need icons and button
// sets the core's prompter does not offer (OK/Cancel with a warning icon,
// an exclamation over OK), so the dialogs show them here; tests put a hook
// in place of the real box to see the message and give the answer.
#include <QMessageBox>
#include <QString>
#include <functional>

struct DialogBox {
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using DialogBoxHook = std::function<QMessageBox::StandardButton(const DialogBox&)>;

// Shows the box modally over `parent` and answers the button pressed.
QMessageBox::StandardButton ShowDialogBox(QWidget* parent, const DialogBox& box);
// Installs a hook that answers every box instead (null restores the real
// boxes) and returns the previous one.
DialogBoxHook InstallDialogBoxHook(DialogBoxHook hook);
