#pragma once
// Driving modal property dialogs offscreen: the steps run once the dialog
// is up; a dialog still open after them is cancelled, so no test blocks.
// The message boxes are answered by a recorder.
#include "ui/dialogs/dialog_boxes.h"

#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

class RecordedBoxes {
public:
    RecordedBoxes()
    {
        m_previous = InstallDialogBoxHook([this](const DialogBox& box) {
            shown.push_back(box);
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~RecordedBoxes() { InstallDialogBoxHook(std::move(m_previous)); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    std::vector<DialogBox> shown;
    std::deque<QMessageBox::StandardButton> answers;  // then OK

private:
    DialogBoxHook m_previous;
};

// Runs `edit` (which shows `dialog` modally) with `steps` played inside
// the dialog's event loop; `stillOpen` tells whether the dialog was still
// showing after the steps.
template <class Edit>
bool RunDialog(QDialog& dialog, const std::function<void()>& steps, Edit edit, bool* stillOpen = nullptr)
{
    QTimer::singleShot(0, &dialog, [&] {
        steps();
        if (stillOpen)
            *stillOpen = dialog.isVisible();
        if (dialog.isVisible())
            dialog.reject();
    });
    return edit();
}
