#pragma once
// The connection string templates of the settings file (section
// "DatabaseSettings"), with the literal defaults used when a key is missing.
// Each "%s" is filled in order.
#include <QString>
#include <QStringList>

QString AccessConnectionString(const QString& path);
// `header` fills "Yes" or "No"; the spreadsheet version is always "8.0".
QString ExcelConnectionString(const QString& path, bool header);
// `folder` ends with a path separator.
QString TextConnectionString(const QString& folder);
// `folder` without a trailing separator.
QString DBaseConnectionString(const QString& folder);
QString FoxProConnectionString(const QString& folder);

// Replaces each "%s" of `pattern` with the next argument ("%%" is one "%");
// missing arguments leave nothing.
QString FillTemplate(const QString& pattern, const QStringList& args);
