#include "printing/parameter_line.h"

#include "core/errors.h"
#include "core/ini_file.h"

#include <utility>

namespace {

const QString kSection = QStringLiteral("Parameters");

QChar FirstChar(const QString& s)
{
    return s.isEmpty() ? QChar() : s.front();
}

}  // namespace

QString ParameterSyntax::ObjectNameForValue(int k) const
{
    if (k < 1)
        return QString();
    if (individualNames)
        return k <= kParameterNameCount ? names[size_t(k - 1)] : QString();
    return namePrefix + QString::number(k);
}

int ParameterSyntax::ValueForObject(const QString& objectName, int valueCount) const
{
    if (objectName.isEmpty())
        return 0;
    const QString wanted = objectName.toUpper();
    for (int k = 1; k <= valueCount; ++k) {
        const QString name = ObjectNameForValue(k);
        if (!name.isEmpty() && name.toUpper() == wanted)
            return k;
        // Past the table nothing can match any more.
        if (individualNames && k >= kParameterNameCount)
            break;
    }
    return 0;
}

ParameterSyntax ReadParameterSyntax(const TIniFile& ini)
{
    ParameterSyntax s;
    const QChar dividing = FirstChar(ini.ReadString(kSection, QStringLiteral("DividingChar"), QStringLiteral(";")));
    s.dividing = dividing.isNull() ? QLatin1Char(';') : dividing;
    // A present but empty key switches these two off; only a missing key
    // gives the default.
    s.delimiting = FirstChar(ini.ReadString(kSection, QStringLiteral("DelimitingChar"), QStringLiteral("\"")));
    s.lineBreak = FirstChar(ini.ReadString(kSection, QStringLiteral("BreakLineChar"), QStringLiteral(",")));
    s.individualNames = ini.ReadBool(kSection, QStringLiteral("IndividualNames"), true);
    s.namePrefix = ini.ReadString(kSection, QStringLiteral("ParNamePrefix"), QStringLiteral("Par"));
    for (int k = 1; k <= kParameterNameCount; ++k)
        s.names[size_t(k - 1)] = ini.ReadString(kSection, QString::number(k));
    return s;
}

int FieldCount(const QString& text, QChar dividing, QChar delimiting)
{
    if (text.isEmpty())
        return 0;
    int count = 1;
    bool inStretch = false;
    for (const QChar c : text) {
        if (!delimiting.isNull() && c == delimiting)
            inStretch = !inStretch;
        else if (c == dividing && !inStretch)
            ++count;
    }
    return count;
}

QString GetField(const QString& text, int n, QChar dividing, QChar lineBreak, QChar delimiting)
{
    QString result;
    if (n < 1 || FieldCount(text, dividing, delimiting) < n)
        return result;
    int field = 1;
    bool inStretch = false;
    for (const QChar c : text) {
        if (!delimiting.isNull() && c == delimiting) {
            inStretch = !inStretch;
        } else if (c == dividing && !inStretch) {
            if (++field > n)
                break;
        } else if (field == n) {
            result += (inStretch && !lineBreak.isNull() && c == lineBreak) ? QChar(u'\r') : c;
        }
    }
    return result;
}

ParameterLine::ParameterLine(QString text, ParameterLayout layout, const ParameterSyntax& syntax)
    : m_text(std::move(text)), m_layout(layout), m_syntax(syntax)
{
}

int ParameterLine::FieldCount() const
{
    return ::FieldCount(m_text, m_syntax.dividing, m_syntax.delimiting);
}

QString ParameterLine::Field(int n) const
{
    return GetField(m_text, n, m_syntax.dividing, m_syntax.lineBreak, m_syntax.delimiting);
}

QString ParameterLine::FieldWithoutLineBreaks(int n) const
{
    return GetField(m_text, n, m_syntax.dividing, QChar(), m_syntax.delimiting);
}

QString ParameterLine::LabelPath() const
{
    return m_layout == ParameterLayout::CommandLine ? FieldWithoutLineBreaks(1) : QString();
}

bool ParameterLine::HasJob() const
{
    return FieldCount() > 2 - Shift();
}

bool ParameterLine::AsksToPrint() const
{
    return Field(2 - Shift()).toUpper() == QStringLiteral("D");
}

int ParameterLine::Quantity() const
{
    const QString field = Field(3 - Shift());
    const QString digits = field.trimmed();
    if (digits.isEmpty())
        return 1;
    bool ok = false;
    const int quantity = digits.toInt(&ok);
    if (!ok || quantity < 1)
        throw TagoraError(QStringLiteral("the parameter line asks for \"%1\" labels, which is not a whole number from 1 up")
                              .arg(field));
    return quantity;
}

bool ParameterLine::AsksForNoLabels() const
{
    const QString digits = Field(3 - Shift()).trimmed();
    bool ok = false;
    return !digits.isEmpty() && digits.toInt(&ok) == 0 && ok;
}

int ParameterLine::ValueCount() const
{
    return qMax(0, FieldCount() - (3 - Shift()));
}

int ParameterLine::ValueField(int k) const
{
    return k + 3 - Shift();
}

bool ValueHidesObject(const QString& value)
{
    return value.isEmpty() || value == QStringLiteral(" ");
}

QString ParameterFilePath(const QString& labelPath)
{
    // The extension is what follows the last dot of the file name; a name
    // without a dot gets one.
    const qsizetype nameStart = labelPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = labelPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? labelPath.left(dot) : labelPath;
    return stem + QStringLiteral(".par");
}
