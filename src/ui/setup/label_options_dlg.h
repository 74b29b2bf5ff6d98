#pragma once
// The label options: size, media, printer model, dot size, overlap mode
// and read-only flag of one label. The label window fills it, shows it and
// applies the result (ApplyLabelOptions).
#include "ui/setup/label_options.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TLabel;

class TLabelOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLabelOptionsDlg(QWidget* parent = nullptr);

    // A new label proposes the size and media of the [Label] section and
    // `defaultModel` (-1: none known).
    void Fill(const TLabel& label, bool newLabel, int defaultModel = -1);
    TLabelOptions Options() const;
    bool IsNewLabel() const { return m_newLabel; }

    void accept() override;

private:
    void ModelChosen();
    int ChosenModel() const;

    bool m_newLabel = false;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QButtonGroup* m_paper = nullptr;
    QComboBox* m_printer = nullptr;
    QGroupBox* m_dpiGroup = nullptr;
    QRadioButton* m_fullDpi = nullptr;
    QRadioButton* m_halfDpi = nullptr;
    QGroupBox* m_paintGroup = nullptr;
    QButtonGroup* m_paint = nullptr;
    QCheckBox* m_readOnly = nullptr;
};
