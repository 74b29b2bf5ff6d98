#pragma once
// The scales options ("Parametry wagi"): port, weighing on, weight file,
// thresholds, what follows a check and the labels per weighing, with a test
// reading of the scale on the chosen port while the window is open.
#include "ui/data/scales_options.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TLabel;
class TWeightThread;

class TScalesOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TScalesOptionsForm(QWidget* parent = nullptr);
    ~TScalesOptionsForm() override;

    // Shows the options of `label` (the file's defaults for a label never
    // saved). OK writes the settings file and gives the label its new
    // settings as one edit; true then.
    bool Run(TLabel* label);

    void Fill(const ScalesOptions& options);
    ScalesOptions Options() const;
    const TWeightThread* TestReader() const { return m_reader.get(); }

protected:
    void done(int result) override;

private:
    void StartTestReader(int port);
    void PortChosen(int port);

    QButtonGroup* m_port = nullptr;
    QCheckBox* m_on = nullptr;
    QCheckBox* m_toFile = nullptr;
    QRadioButton* m_filenameAuto = nullptr;
    QRadioButton* m_filenameFixed = nullptr;
    QLineEdit* m_filename = nullptr;
    QCheckBox* m_thresholds = nullptr;
    QLineEdit* m_upper = nullptr;
    QLineEdit* m_lower = nullptr;
    QButtonGroup* m_afterCheck = nullptr;
    QLineEdit* m_labelsNumber = nullptr;
    QLabel* m_test = nullptr;
    int m_shownPort = 1;
    std::unique_ptr<TWeightThread> m_reader;
};

// The scale's reader on `port` ("COMn" through [Ports] COMn), reporting a
// line that cannot be opened with `busyText` ("%1" the port's number).
std::unique_ptr<TWeightThread> StartScaleReader(int port, bool weighing, QObject* receiver,
                                                std::function<void(const QString&)> callback, QWidget* parent,
                                                const QString& busyText);
