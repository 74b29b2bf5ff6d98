#pragma once
// "Zapisywanie po wydruku": which values of the label a print appends to
// the log, in which order, with which characters and into which file. The
// label keeps its own choice; the file name and the characters are also
// the program's defaults for new labels.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;
class TLabel;

class TSaveToLogSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveToLogSetupForm(QWidget* parent = nullptr);

    void Fill(TLabel& label);
    // Fill, show modally; true when confirmed.
    bool Run(TLabel& label);
    // Writes the label's log settings (one undoable label edit) and the
    // program's defaults.
    void accept() override;

private:
    QToolButton* AddButton(const char* name, const QString& hint, Qt::ArrowType arrow);
    // Moves the selected entry of `from` to `to` (sorted when `sorted`).
    void MoveEntry(QListWidget* from, QListWidget* to, bool sorted);
    // The selected saved entry goes to `index` (clamped).
    void Reorder(int index);
    void ShowFilename();

    TLabel* m_label = nullptr;
    QListWidget* m_log = nullptr;
    QListWidget* m_components = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_global = nullptr;
    QLineEdit* m_filename = nullptr;
    QLineEdit* m_dividing = nullptr;
    QLineEdit* m_delimiting = nullptr;
};
