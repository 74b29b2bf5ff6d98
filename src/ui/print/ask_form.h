#pragma once
// The questions before printing ("Nowe wartości"): one row for every object
// of the label marked to be asked, with its new value, an end value for
// counters (which fixes the number of labels) and "do not print". Made
// once; its rows live only while it is shown.
#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;
class TLabel;
class TThermalObject;
struct PrintState;

class TAskForm : public QDialog {
    Q_OBJECT
public:
    explicit TAskForm(QWidget* parent = nullptr);
    ~TAskForm() override;

    // True when printing may go on: at once when the label has no asked
    // object, otherwise when the window is confirmed. The end value of a
    // counter sets state.PrintQuantity.
    bool AskValuesBeforePrint(TLabel& label, PrintState& state);

    // Fills the rows without showing the window; false when there are none.
    bool Fill(TLabel& label, PrintState& state);
    // Runs the checks; a failing one keeps the window open with the focus
    // on the edit to mend. Then the values go into the label.
    void accept() override;
    void reject() override;

private:
    struct Row {
        int index = 0;  // of the object in label order
        bool checkLetters = false;
        QLabel* name = nullptr;
        QLineEdit* value = nullptr;      // or
        QDateTimeEdit* date = nullptr;
        QLineEdit* end = nullptr;
        QCheckBox* dontPrint = nullptr;
    };
    void AddRow(const TThermalObject& object, int index);
    void AddInformation(const TThermalObject& object);
    bool Check(int64_t* quantity);
    void Apply(int64_t quantity);
    void RemoveRows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    TLabel* m_label = nullptr;
    PrintState* m_state = nullptr;
    bool m_selectText = false;
    bool m_alignRight = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsArea = nullptr;
    std::vector<Row> m_rows;
    std::vector<QWidget*> m_extra;  // the information text
};
