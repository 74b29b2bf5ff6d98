#pragma once
// The small modal dialogs of the layout tools. Each resets its fields when
// it is run and hands back what the operator chose; the caller applies it.
#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <optional>

struct GridSettings;
namespace Ui {
class TAlignForm;
class TMoveAllDlg;
class TGridForm;
class TRotateForm;
}

class TAlignForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlignForm(QWidget* parent = nullptr);
    ~TAlignForm() override;
    // Both groups start at "no change"; the two choices on OK.
    std::optional<std::pair<int, int>> Run();

private:
    std::unique_ptr<Ui::TAlignForm> m_ui;
};

class TMoveAllDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMoveAllDlg(QWidget* parent = nullptr);
    ~TMoveAllDlg() override;
    // Both fields start at zero; the offset in tenths of a millimetre on OK.
    std::optional<QPoint> Run();

private:
    std::unique_ptr<Ui::TMoveAllDlg> m_ui;
};

class TGridForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridForm(QWidget* parent = nullptr);
    ~TGridForm() override;
    // Fields from `grid`; true and `grid` changed on OK.
    bool Run(GridSettings& grid);

private:
    std::unique_ptr<Ui::TGridForm> m_ui;
};

class TRotateForm : public QDialog {
    Q_OBJECT
public:
    explicit TRotateForm(QWidget* parent = nullptr);
    ~TRotateForm() override;
    // Starts at a left turn by 90; on OK the angle of the left turn that
    // does what was chosen (a right turn by 90 is a left turn by 270).
    std::optional<int> Run();

private:
    std::unique_ptr<Ui::TRotateForm> m_ui;
};

// The ordering list: the names in label order, moved with four buttons.
// The new order on OK.
std::optional<QStringList> RunObjectsOrderDialog(const QStringList& names, QWidget* parent);
