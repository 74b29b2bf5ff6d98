#pragma once
// Answers the next modal dialog a window opens: `act` runs once the dialog
// is shown, inside its own event loop, and must end it.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void OnNextModal(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        // A dialog the action left open must not hang the test.
        if (dialog->isVisible())
            dialog->reject();
    });
}
