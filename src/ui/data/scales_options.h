#pragma once
// The scales settings as the options window shows them, read from and
// written to the settings file's [Scales] section and a label's weighing
// settings. No widgets here.
#include <QString>

class TIniFile;
class TLabel;
struct TWeighingSettings;

struct ScalesOptions {
    int port = 1;  // COM1 … COM4
    bool on = false;
    bool toFile = false;
    bool filenameAuto = true;
    QString filename;
    bool thresholds = false;
    QString upperThreshold = QStringLiteral("0");  // as typed
    QString lowerThreshold = QStringLiteral("0");
    int afterCheck = 0;  // 0 print the label, 1 show a message
    QString labelsNumber = QStringLiteral("1");

    bool operator==(const ScalesOptions&) const = default;
};

// The defaults of the settings file.
ScalesOptions ReadScalesOptions(const TIniFile& ini);
// The label's own settings; the labels number always comes from the file.
ScalesOptions LabelScalesOptions(const TLabel& label, const TIniFile& ini);
// What the window shows: a label never saved has not taken over the
// defaults yet and shows the file's; any other shows its own.
ScalesOptions ShownScalesOptions(const TLabel* label, const TIniFile& ini);
// OK: the settings file's keys (thresholds as typed, the labels number as
// a whole number). False when the file could not be written.
bool WriteScalesOptions(TIniFile& ini, const ScalesOptions& options);
// The label's weighing settings for `options` (thresholds through the
// lenient number reader).
TWeighingSettings WeighingSettingsOf(const ScalesOptions& options);
// A new label starts from the settings file's defaults.
void ApplyScalesDefaults(TLabel& label, const TIniFile& ini);

// "COM" and the number: the scale's port name.
QString ScalesPortName(int port);
