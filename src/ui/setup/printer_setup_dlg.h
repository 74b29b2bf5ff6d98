#pragma once
// The printer setup of the active label: port, fitted accessory and its
// distances, serial parameters. Values live in the settings file: the
// model's own section, [Settings] and [PortSettings].
#include "ui/setup/printer_distances.h"
#include "ui/setup/transmission_setup_dlg.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TDistancesBox;
class TLabel;

class TPrinterSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDlg(QWidget* parent = nullptr);

    // `ports` replaces the list of available ports (tests); by default it
    // is asked of the system each time.
    void Fill(const TLabel& label, const QStringList* ports = nullptr);
    QString ChosenPort() const;
    // Fill, show modally and, on OK, move the label to the chosen port as
    // one edit. True when confirmed.
    bool Run(TLabel& label);
    TSerialParameters Serial() const { return m_serial; }
    // The legacy port number (1-4 COM, 5-6 LPT) the label file keeps.
    int PortNumber() const { return m_portNumber; }

    void accept() override;

private:
    void PortChosen();
    void ReadParameters();

    int m_type = 0;
    int m_portNumber = 5;
    bool m_native = false;
    TSerialParameters m_serial;
    QComboBox* m_port = nullptr;
    QPushButton* m_transmission = nullptr;
    TDistancesBox* m_distances = nullptr;
    QCheckBox* m_flash = nullptr;
    QGroupBox* m_dpiGroup = nullptr;
    QButtonGroup* m_dpi = nullptr;
    QPushButton* m_readParameters = nullptr;
    QButtonGroup* m_legacyPort = nullptr;
};
