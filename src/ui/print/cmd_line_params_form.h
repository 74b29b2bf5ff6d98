#pragma once
// "Parametry wywołania": the 40 object names that take the values of a
// parameter line, or a name pattern, and the characters of the line. Read
// afresh each time it opens; what it writes takes effect at the next start.
#include "printing/parameter_line.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TLabel;

class TCmdLineParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TCmdLineParamsForm(QWidget* parent = nullptr);

    // `label`: the active label, whose object names the lists offer; null
    // when no label is open.
    void Fill(const TLabel* label);
    bool Run(const TLabel* label);
    // Erases the older "Parametry" section and writes everything to
    // "Parameters"; a settings file that cannot be written keeps it open.
    void accept() override;

private:
    void FollowNaming();

    bool m_beforePrint = false;  // no control of its own; written back as read
    QRadioButton* m_individual = nullptr;
    QRadioButton* m_pattern = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_dividing = nullptr;
    QLineEdit* m_delimiting = nullptr;
    QLineEdit* m_lineBreak = nullptr;
    std::array<QLabel*, kParameterNameCount> m_captions{};
    std::array<QComboBox*, kParameterNameCount> m_names{};
};
