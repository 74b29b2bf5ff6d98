#include "printing/print_log.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "core/stored_path.h"
#include "model/label.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printer/port_transport.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

QString ElementValue(const TLabel& label, const PrintState& state, int id)
{
    switch (id) {
    case logLabelName: return FileNamePart(label.FileName);
    case logQuantity: return QString::number(state.PrintQuantity);
    case logCopies: return QString::number(label.NoOfCopies);
    case logColumns: return QString::number(label.Columns);
    case logTime: return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    case logDate: return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    default: break;
    }
    // An object deleted since the log was set up leaves an empty value, so
    // the columns of the log keep their places.
    for (const auto& object : label.Objects())
        if (object->ID == id)
            return object->GetText();
    return QString();
}

}  // namespace

QByteArray LogLine(const TLabel& label, const PrintState& state)
{
    const TPrintLogSettings& log = label.SaveToLog;
    QString line;
    for (size_t i = 0; i < log.Elements.size(); ++i) {
        if (i > 0)
            line += log.DividingChar;
        line += log.DelimitingChar + ElementValue(label, state, log.Elements[i].ID) + log.DelimitingChar;
    }
    return ToCp1250(line) + "\r\n";
}

void WriteLogLine(const TLabel& label, const PrintState& state)
{
    const TPrintLogSettings& log = label.SaveToLog;
    const QString path = log.UseGlobalFilename
        ? TIniFile::Program().ReadString(QStringLiteral("SavingToLog"), QStringLiteral("Filename"))
        : log.Filename;
    if (!path.isEmpty())
        AppendToFile(path, LogLine(label, state));
}
