#pragma once
// Settings a job reads for every label. The settings file is read afresh
// whenever it changed on disk; between changes a record loop does not parse
// it again for every record.
#include <QString>

int JobSettingInteger(const QString& section, const QString& key, int def);
QString JobSettingString(const QString& section, const QString& key, const QString& def);
