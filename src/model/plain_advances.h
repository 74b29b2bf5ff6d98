#pragma once
// The width of a text as Qt's shaping gives it, without shaping it, for the
// texts where shaping provably does no more than add up advances and pair
// kerning: printable ASCII whose glyphs no substitution of the font's
// default features takes as input, and whose positioning is at most a pair
// adjustment of the first glyph of two neighbours. Such a text's width is
// the sum of its characters' own advances and of its neighbours' kerning,
// both measured once per font, so a print that sets a new value on every
// label measures it with table look-ups instead of a shaping run.
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class PlainAdvances {
public:
    // Works out, for `font`, which printable ASCII characters shaping leaves
    // alone and what each adds to a text's width. A font the analysis cannot
    // read (no font file behind it, tables of a kind it does not know) gets
    // an empty table, and every text is then shaped as before.
    explicit PlainAdvances(const QFont& font);

    // What QFontMetrics(font).horizontalAdvance(text) returns, when every
    // character of `text` is one the table holds; nothing otherwise.
    std::optional<int> Width(const QString& text) const;

    // How many of the 95 printable ASCII characters the table holds.
    int PlainCount() const;

private:
    static constexpr char16_t kFirst = u' ', kLast = u'~';
    static constexpr int32_t kNotPlain = INT32_MIN;
    static constexpr int kChars = kLast - kFirst + 1;
    // Advance in 1/64 pixel (Qt's fixed-point unit), or kNotPlain.
    std::array<int32_t, kChars> m_advance{};
    // Characters some pair adjustment takes: their index into m_kern's
    // rows and columns, or -1.
    std::array<int8_t, kChars> m_kernIndex{};
    int m_kernCount = 0;
    // What a pair adds to its first character's advance, in 1/64 pixel.
    std::vector<int32_t> m_kern;
};
