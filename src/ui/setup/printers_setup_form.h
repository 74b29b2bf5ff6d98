#pragma once
// The two named printers ([Printer1], [Printer2]) the print dialog may
// choose between, and whether it offers the choice.
#include "ui/setup/printer_distances.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class TDistancesBox;

struct TNamedPrinter {
    QString Name;
    QString Model = QStringLiteral("Citizen CLP 7201e (200 dpi)");
    QString Port = QStringLiteral("LPT1:");
    QString BaudRate = QStringLiteral("19200");
    int ByteSize = 8;
    int Parity = 0;
    TModelDistances Distances{0, {559, 864, 686, 737}};
};

// `index` is 1 or 2.
TNamedPrinter ReadNamedPrinter(const TIniFile& ini, int index);

class TPrintersSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintersSetupForm(QWidget* parent = nullptr, const QStringList* ports = nullptr);

    void Load();
    int ShownPrinter() const { return m_shown; }
    void accept() override;

private:
    void Show(int index);
    void SaveShown();
    void RowChosen(int row);
    void FollowPort();

    int m_shown = 1;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_model = nullptr;
    QComboBox* m_port = nullptr;
    QGroupBox* m_serial = nullptr;
    QComboBox* m_speed = nullptr;
    QButtonGroup* m_bits = nullptr;
    QButtonGroup* m_parity = nullptr;
    TDistancesBox* m_distances = nullptr;
    QCheckBox* m_default = nullptr;
    QCheckBox* m_choose = nullptr;
};
