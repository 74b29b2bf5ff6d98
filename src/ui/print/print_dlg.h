#pragma once
// The print dialog: number of labels and copies, heat and speed, columns,
// direction and cutting, the media distances of the printer model (kept per
// model in the settings file), the records of a bound label, and the two
// printer-memory services. Made once and reused: the lists of a model
// without heat steps stay as the previous show left them.
#include "printing/print_interaction.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class SpinButton;
class TDatabaseDlg;
class TLabel;

class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDlg(QWidget* parent = nullptr);

    // Fills the dialog from the engine's values and the label.
    void Fill(TLabel& label, const PrintDialogValues& values);
    // Fill, show modally; on OK the values hold the operator's choice and
    // the printer chosen in the list (when offered) is the label's.
    bool Run(TLabel& label, PrintDialogValues& values);
    // The choice after OK.
    const PrintDialogValues& Values() const { return m_values; }
    // Checks the whole-number edits (a failing one keeps the dialog open),
    // writes the model's distances and takes the choice.
    void accept() override;

private:
    void BuildPrintPage();
    void BuildDirectionPage();
    void BuildOffsetsPage();
    void BuildDatabasePage();
    void BuildTrueTypePage();
    void ShowPrinterChoice();
    void FollowCutting();
    void FollowRecordMode();
    void Spin(QLineEdit* edit, int direction, int lowest, int highest);
    int HeadOffsetLowest() const;
    void ApplyPrinterChoice();
    void ClearMemory();
    void ChooseField();
    void SendFont();

    TLabel* m_label = nullptr;
    PrintDialogValues m_values;
    int m_installed = 0;

    QTabWidget* m_pages = nullptr;
    QWidget* m_offsetsPage = nullptr;
    QWidget* m_trueTypePage = nullptr;
    QLabel* m_printerLbl = nullptr;
    QComboBox* m_printerCBox = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_copies = nullptr;
    QComboBox* m_heat = nullptr;
    QComboBox* m_speed = nullptr;
    QLineEdit* m_columns = nullptr;
    QLineEdit* m_columnGap = nullptr;
    QLineEdit* m_columnShift = nullptr;
    QCheckBox* m_sendBitmaps = nullptr;
    QPushButton* m_clearMemory = nullptr;
    QButtonGroup* m_direction = nullptr;
    QGroupBox* m_cuttingGroup = nullptr;
    QButtonGroup* m_cutting = nullptr;
    QLineEdit* m_cutEdit = nullptr;
    QLineEdit* m_headOffset = nullptr;
    QLineEdit* m_cutterOffset = nullptr;
    QLineEdit* m_columnOffset = nullptr;
    QLabel* m_cutterOffsetLbl = nullptr;
    SpinButton* m_cutterOffsetBtn = nullptr;
    QCheckBox* m_quantityFromDatabase = nullptr;
    QLabel* m_fieldLbl = nullptr;
    QPushButton* m_fieldBtn = nullptr;
    TDatabaseDlg* m_fieldChooser = nullptr;  // made on first use, then kept
    QButtonGroup* m_recordMode = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_rangeQty = nullptr;
    QButtonGroup* m_fontStorage = nullptr;
    QCheckBox* m_dontClearMemory = nullptr;
    QPushButton* m_okBtn = nullptr;
};
