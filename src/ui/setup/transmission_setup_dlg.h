#pragma once
// Serial speed, data bits and parity of the printer port. The speeds on
// offer depend on the printer type.
#include <QDialog>
#include <initializer_list>

class QButtonGroup;
class QComboBox;
class QGroupBox;

struct TSerialParameters {
    int BaudRate = 19200;
    int ByteSize = 8;
    int Parity = 0;  // 0 none, 1 odd, 2 even

    bool operator==(const TSerialParameters&) const = default;
};

class TTransmissionSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTransmissionSetupDlg(QWidget* parent = nullptr);

    void Fill(int printerType, const TSerialParameters& values);
    TSerialParameters Values() const;

private:
    QComboBox* m_speed = nullptr;
    QButtonGroup* m_bits = nullptr;
    QButtonGroup* m_parity = nullptr;
};

// Adds radio buttons with the language texts of `keys` to the group box
// and returns their group (ids 0, 1, …).
QButtonGroup* AddRadioGroup(QGroupBox* box, std::initializer_list<const char*> keys);
