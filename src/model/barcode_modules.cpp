#include "model/barcode_modules.h"

#include <array>

namespace {

constexpr int kFnc1 = 102;
constexpr int kCodeA = 101;
constexpr int kCodeB = 100;
constexpr int kCodeC = 99;
constexpr int kStop = 106;

// The published Code 128 table: bar, space, bar, space, bar, space widths.
constexpr std::array<const char*, 107> kCode128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Code 93 characters that take one symbol character; the others take two.
bool IsCode93Single(QChar c)
{
    if (IsDigit(c) || (c >= u'A' && c <= u'Z'))
        return true;
    switch (c.unicode()) {
    case u' ': case u'$': case u'%': case u'+': case u'-': case u'.': case u'/':
        return true;
    default:
        return false;
    }
}

// Value of a character in subset A or B, or -1 when the subset has none.
int CharValue(QChar c, TSubset128 subset)
{
    const int code = c.unicode();
    if (code >= 32 && code <= 127)
        return code - 32;
    // Control characters live after the upper-case letters in subset A.
    if (subset == ssA && code < 32)
        return code + 64;
    return -1;
}

// Application identifiers whose element strings have a length fixed by
// their first two digits: no FNC1 needs to follow them.
constexpr std::array<const char*, 22> kPredefinedLengthAis = {
    "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41",
};

bool HasPredefinedLength(const QString& ai)
{
    const QString two = ai.left(2);
    for (const char* p : kPredefinedLengthAis)
        if (two == QLatin1String(p))
            return true;
    return false;
}

}  // namespace

const char* Code128Pattern(int value)
{
    return (value >= 0 && value <= kStop) ? kCode128Patterns[size_t(value)] : "";
}

namespace {

// Walks the pieces of a Code 128 value: `piece(kind, subset, from, length)`
// for each, where a character or digit pair is text[from, from + length).
template <typename Piece>
void WalkCode128(const QString& text, TSubset128 subset, Piece piece)
{
    piece(Code128Piece::Start, subset, 0, 0);
    TSubset128 current = subset;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'&' && next == u'G') {
            piece(Code128Piece::Fnc1, current, 0, 0);
            i += 2;
            continue;
        }
        if (current != ssC) {
            if (c == u'&' && next == u'D') {
                current = ssC;
                piece(Code128Piece::Switch, current, 0, 0);
                i += 2;
                continue;
            }
            // Kept even where the subset has no value for it: a printer may
            // know more characters than the program's own symbol.
            piece(Code128Piece::Character, current, i, 1);
            ++i;
            continue;
        }
        if (c == u'&' && (next == u'F' || next == u'E')) {
            current = next == u'F' ? ssA : ssB;
            piece(Code128Piece::Switch, current, 0, 0);
            i += 2;
            continue;
        }
        if (IsDigit(c) && IsDigit(next)) {
            piece(Code128Piece::DigitPair, current, i, 2);
            i += 2;
            continue;
        }
        // A character subset C cannot hold (a lone last digit, a letter):
        // fall back to subset B for the rest, so the symbol still carries
        // what the readable line shows.
        current = ssB;
        piece(Code128Piece::Switch, current, 0, 0);
    }
}

}  // namespace

std::vector<Code128Piece> Code128Pieces(const QString& text, TSubset128 subset)
{
    std::vector<Code128Piece> out;
    out.reserve(size_t(text.size()) + 2);  // a piece per character and the start, as a rule
    WalkCode128(text, subset, [&](Code128Piece::Kind kind, TSubset128 at, qsizetype from, qsizetype length) {
        out.push_back({kind, at, length == 1 ? QString(text.at(from)) : length > 0 ? text.mid(from, length) : QString()});
    });
    return out;
}

QString Gs1ReadableText(const QString& value)
{
    QString text = value;
    text.remove(QLatin1String("&G"));
    text.replace(u'[', u'(');
    text.replace(u']', u')');
    return text;
}

Code128Encoding EncodeCode128(const QString& text, TSubset128 subset)
{
    Code128Encoding out;
    for (const Code128Piece& piece : Code128Pieces(text, subset)) {
        switch (piece.kind) {
        case Code128Piece::Start:
            out.codewords.push_back(piece.subset == ssA ? 103 : piece.subset == ssC ? 105 : 104);
            break;
        case Code128Piece::Fnc1: out.codewords.push_back(kFnc1); break;
        case Code128Piece::Switch:
            out.codewords.push_back(piece.subset == ssA ? kCodeA : piece.subset == ssC ? kCodeC : kCodeB);
            break;
        case Code128Piece::Character: {
            const int value = CharValue(piece.text.at(0), piece.subset);
            if (value >= 0) {
                out.codewords.push_back(value);
                out.readable += piece.text;
            }
            break;
        }
        case Code128Piece::DigitPair:
            out.codewords.push_back(piece.text.toInt());
            out.readable += piece.text;
            break;
        }
    }
    int sum = out.codewords.front();
    for (size_t pos = 1; pos < out.codewords.size(); ++pos)
        sum += int(pos) * out.codewords[pos];
    out.codewords.push_back(sum % 103);
    out.codewords.push_back(kStop);
    return out;
}

QString Gs1EscapedValue(const QString& value)
{
    const bool parens = value.contains(u'(');
    const bool brackets = value.contains(u'[');
    if (!parens && !brackets)
        return value.startsWith(QLatin1String("&G")) ? value : QStringLiteral("&G") + value;
    const QChar open = parens ? u'(' : u'[';
    const QChar close = parens ? u')' : u']';
    QString out;
    bool separatorDue = true;  // FNC1 opens the symbol
    for (qsizetype i = 0; i < value.size();) {
        if (value.at(i) != open) {
            out += value.at(i++);
            continue;
        }
        const qsizetype end = value.indexOf(close, i + 1);
        if (end < 0) {
            out += value.mid(i);
            break;
        }
        const QString ai = value.mid(i + 1, end - i - 1);
        if (separatorDue)
            out += QStringLiteral("&G");
        out += ai;
        separatorDue = !HasPredefinedLength(ai);
        i = end + 1;
    }
    return out;
}

int Code128ModuleCount(const QString& text, TSubset128 subset)
{
    if (text.isEmpty())
        return 0;
    // The symbol characters EncodeCode128 gives between the start and the
    // check character, counted without building them: every piece but the
    // start, except characters the subset has no value for.
    int dataCharacters = 0;
    WalkCode128(text, subset, [&](Code128Piece::Kind kind, TSubset128 at, qsizetype from, qsizetype) {
        if (kind != Code128Piece::Start && (kind != Code128Piece::Character || CharValue(text.at(from), at) >= 0))
            ++dataCharacters;
    });
    return 11 * (dataCharacters + 1) + 24;
}

int ModuleCount(int kind, const QString& text, int pdfColumns)
{
    const int n = int(text.size());
    if (n == 0)
        return 0;
    switch (kind) {
    case bc3of9: return 16 * n + 31;
    case bc128: return 11 * n + 35;
    case bcEAN13:
    case bcEAN13Var: return 105;
    case bcEAN8: return 67;
    case bcUPCA: return 111;
    case bcEAN2: return 20;
    case bcPDF417: return 17 * pdfColumns + 69;
    case bc93: {
        int modules = 37;
        for (QChar c : text)
            modules += IsCode93Single(c) ? 9 : 18;
        return modules;
    }
    case bc3Vudovev: return 127;
    case bcCodabar: return 7 * n + 14;
    case bcITF14: return 121;
    case bcDatamatrix: return n / 4 + 20;
    case bc2of5:
    case bc2of5Sum:
    case bc2of5Rarez: return 9 * n + 9;
    case bcEAN128:
    case bcEAN128Dadure:
    default: return 0;
    }
}
