#include "data/connection_templates.h"

#include "core/ini_file.h"

namespace {

struct Template {
    const char* key;
    const char* fallback;
};
constexpr Template kAccess{"AccessConnectionString",
                           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Persist Security Info=False"};
constexpr Template kExcel{"ExcelConnectionString",
                          "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Extended Properties=\"Excel %s;HDR=%s;IMEX=1;Persist Security Info=False\""};
constexpr Template kText{"TextConnectionString",
                         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Extended Properties=\"text;HDR=%s;FMT=Delimited\""};
constexpr Template kDBase{"DBaseConnectionString",
                          "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Extended Properties=dBASE IV;User ID=Admin"};
constexpr Template kFoxPro{"FoxProConnectionString",
                           "Provider=VFPOLEDB.1;Data Source=%s;Password=\"\";Collating Sequence=MACHINE;"};

QString Fill(const Template& t, const QStringList& args)
{
    const QString pattern = TIniFile::Program().ReadString(QStringLiteral("DatabaseSettings"), QLatin1String(t.key),
                                                           QString::fromLatin1(t.fallback));
    return FillTemplate(pattern, args);
}

}  // namespace

QString FillTemplate(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size() + 64);
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar c = pattern[i + 1];
            if (c == QLatin1Char('s')) {
                if (next < args.size())
                    out += args[next];
                ++next;
                ++i;
                continue;
            }
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

QString AccessConnectionString(const QString& path)
{
    return Fill(kAccess, {path});
}

QString ExcelConnectionString(const QString& path, bool header)
{
    return Fill(kExcel, {path, QStringLiteral("8.0"), header ? QStringLiteral("Yes") : QStringLiteral("No")});
}

QString TextConnectionString(const QString& folder)
{
    return Fill(kText, {folder, QStringLiteral("Yes")});
}

QString DBaseConnectionString(const QString& folder)
{
    return Fill(kDBase, {folder});
}

QString FoxProConnectionString(const QString& folder)
{
    return Fill(kFoxPro, {folder});
}
