#include "printing/parameter_value.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"

namespace {

constexpr char32_t kLastCode = 0x10FFFF;

char32_t ParseCode(const QString& digits, const QString& value)
{
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qulonglong code = ok ? digits.toULongLong(&ok) : 0;
    if (!ok || code < 1 || code > kLastCode)
        throw TagoraError(QStringLiteral("Niewłaściwy kod znaku \"%1\" w wartości parametru %2").arg(digits, value));
    return char32_t(code);
}

}  // namespace

UnicodeValueSyntax ReadUnicodeValueSyntax(const TIniFile& ini)
{
    const QString section = QStringLiteral("Parameters");
    UnicodeValueSyntax s;
    s.prefix = ini.ReadString(section, QStringLiteral("UnicodePrefix"), s.prefix);
    const QString separator = ini.ReadString(section, QStringLiteral("UnicodeSeparator"), s.separator);
    if (!separator.isEmpty())
        s.separator = separator;
    return s;
}

namespace {

bool HasUnicodePrefix(const QString& value, const UnicodeValueSyntax& syntax)
{
    return !syntax.prefix.isEmpty() && value.startsWith(syntax.prefix);
}

}  // namespace

QString DecodeParameterValue(const QString& value, const UnicodeValueSyntax& syntax)
{
    if (!HasUnicodePrefix(value, syntax))
        return value;
    return Cp1251CarriedText(DecodeParameterCharacters(value, syntax));
}

QString DecodeParameterCharacters(const QString& value, const UnicodeValueSyntax& syntax)
{
    if (!HasUnicodePrefix(value, syntax))
        return value;
    const QString separator = syntax.separator.isEmpty() ? QStringLiteral("|") : syntax.separator;
    QString characters;
    qsizetype pos = syntax.prefix.size();
    while (pos < value.size()) {
        qsizetype end = value.indexOf(separator, pos);
        if (end < 0)
            end = value.size();
        const char32_t code = ParseCode(value.mid(pos, end - pos), value);
        characters += QString::fromUcs4(&code, 1);
        pos = end + separator.size();
    }
    return characters;
}

QString DecodeParameterValue(const QString& value)
{
    return DecodeParameterValue(value, ReadUnicodeValueSyntax(TIniFile::Program()));
}

QString Cp1251CarriedText(const QString& text)
{
    return FromCp1250(EncodeCodePage(text, CodePage::Windows1251));
}
