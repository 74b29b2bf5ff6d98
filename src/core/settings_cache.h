#pragma once
// Settings a job reads for every label. The settings file is read afresh
// whenever it changed on disk; between changes a record loop does not parse
// it again for every record.
#include <QString>

int JobSettingInteger(const QString& section, const QString& key, int def);
QString JobSettingString(const QString& section, const QString& key, const QString& def);

// While one lives (the output of a print), the settings file is looked at on
// disk at most a few times a second, not for every label of the print; a
// save through TIniFile is seen at once all the same.
class JobSettingsHold {
public:
    JobSettingsHold();
    ~JobSettingsHold();
    JobSettingsHold(const JobSettingsHold&) = delete;
    JobSettingsHold& operator=(const JobSettingsHold&) = delete;
};

// Called by TIniFile after it wrote a file: the next job setting looks again.
void JobSettingsWritten();
