#include "model/check_letters.h"

#include "core/digits.h"
#include "core/prompter.h"

#include <array>

namespace {

constexpr char kFirstLetters[] = "LTDMEKUNAWOFJBIVPHYCQZSGXR";
constexpr char kSecondLetters[] = "HBIRAJKLSCMTZDNUYEOVXPFWGQ";
// Weight of each capital letter A..Z in the second check letter.
constexpr std::array<int, 26> kLetterWeights = {
    15, 22, 14, 6, 21, 0, 16, 25, 13, 20, 11, 24, 12,
    7, 8, 23, 4, 9, 19, 3, 18, 2, 17, 10, 5, 1,
};
constexpr int kLetterPairFactor = 659;

bool IsCapital(QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; }

// The non-negative remainder: the letter tables have no place for a
// negative index, which a small value with heavy letters would give.
int Mod26(int64_t v)
{
    const int64_t r = v % 26;
    return int(r < 0 ? r + 26 : r);
}

} // namespace

QString WithCheckLetters(const QString& value)
{
    if (value.size() < 10)
        return value;
    const QString head = value.left(5);
    const QString tail = value.right(5);
    const QString digits = head.left(3) + tail;
    if (!AllDigits(digits) || !IsCapital(head.at(3)) || !IsCapital(head.at(4)))
        return value;
    const int64_t a = digits.toLongLong();
    const int64_t b = a - int64_t(kLetterWeights[head.at(3).unicode() - u'A'])
                              * kLetterWeights[head.at(4).unicode() - u'A'] * kLetterPairFactor;
    return head + QLatin1Char(kFirstLetters[a % 26]) + QLatin1Char(kSecondLetters[Mod26(b)]) + tail;
}

QString CheckLetterEditForm(const QString& printed)
{
    if (printed.size() <= 10)
        return printed;
    return printed.left(5) + printed.right(5);
}

QString CheckLetterValueError(const QString& value, bool allowEmpty)
{
    if (value.isEmpty())
        return allowEmpty ? QString() : QStringLiteral("Wartość numeratora jest pusta!");
    if (value.size() < 10)
        return QStringLiteral("Wpisano niepełną wartość numeratora - powinien zawierać 10 znaków!");
    if (value.contains(QLatin1Char(' ')))
        return QStringLiteral("Wartość numeratora zawiera spacje!");
    if (!IsAsciiDigit(value.at(0)))
        return QStringLiteral("Na początku musi być cyfra, a jest: ") + value.at(0);
    const QString month = value.mid(1, 2);
    if (!AllDigits(month) || month.toInt() < 1 || month.toInt() > 12)
        return QStringLiteral("Niewłaściwy numer miesiąca: ") + month;
    if (!IsCapital(value.at(3)) || !IsCapital(value.at(4)))
        return QStringLiteral("Pole literowe musi zawierać duże litery (A-Z)\rbez znaków narodowych, a zawiera: ")
               + value.mid(3, 2);
    const QString number = value.mid(5, 5);
    if (!AllDigits(number) || number.toInt() == 0)
        return QStringLiteral("Ostatnie pięć znaków musi być cyframi, a jest: ") + number;
    return QString();
}

bool AcceptCheckLetterValue(const QString& value, bool allowEmpty)
{
    const QString error = CheckLetterValueError(value, allowEmpty);
    if (error.isEmpty())
        return true;
    CurrentPrompter().message(QStringLiteral("Numerator LG"), error);
    return false;
}

QString CheckDigit(const QString& digits)
{
    if (!AllDigits(digits))
        return QString();
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits.at(digits.size() - 1 - i).unicode() - u'0';
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    return QString::number((10 - sum % 10) % 10);
}
