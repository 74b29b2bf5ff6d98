#include "ui/dialogs/dialog_boxes.h"

namespace {

DialogBoxHook& Hook()
{
    static DialogBoxHook hook;
    return hook;
}

}  // namespace

QMessageBox::StandardButton ShowDialogBox(QWidget* parent, const DialogBox& box)
{
    if (Hook())
        return Hook()(box);
    QMessageBox message(box.icon, box.caption, box.text, box.buttons, parent);
    return QMessageBox::StandardButton(message.exec());
}

DialogBoxHook InstallDialogBoxHook(DialogBoxHook hook)
{
    DialogBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}
