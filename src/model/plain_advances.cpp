#include "model/plain_advances.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <cmath>
#include <iterator>
#include <hb-ot.h>
#include <hb.h>
#include <memory>
#include <vector>

namespace {

// Layout tables the shaper prefers to GSUB and GPOS: a font with any of
// them is left to the shaper.
constexpr const char* kAatTables[] = {"kerx", "morx", "mort", "trak"};

// The features the shaper turns on for a horizontal Latin or common-script
// run, whatever the font. Fractions ("frac", "numr", "dnom") are left out:
// the shaper applies them only next to a fraction slash, which is not ASCII.
constexpr hb_tag_t kDefaultFeatures[] = {
    HB_TAG('a', 'b', 'v', 'm'), HB_TAG('b', 'l', 'w', 'm'), HB_TAG('c', 'a', 'l', 't'), HB_TAG('c', 'c', 'm', 'p'),
    HB_TAG('c', 'l', 'i', 'g'), HB_TAG('c', 'u', 'r', 's'), HB_TAG('d', 'i', 's', 't'), HB_TAG('k', 'e', 'r', 'n'),
    HB_TAG('l', 'i', 'g', 'a'), HB_TAG('l', 'o', 'c', 'l'), HB_TAG('l', 't', 'r', 'a'), HB_TAG('l', 't', 'r', 'm'),
    HB_TAG('m', 'a', 'r', 'k'), HB_TAG('m', 'k', 'm', 'k'), HB_TAG('r', 'a', 'n', 'd'), HB_TAG('r', 'c', 'l', 't'),
    HB_TAG('r', 'l', 'i', 'g'), HB_TAG('r', 'v', 'r', 'n'), HB_TAG('t', 'r', 'a', 'k'), HB_TAG('H', 'A', 'R', 'F'),
    HB_TAG('B', 'U', 'Z', 'Z'), HB_TAG_NONE,
};

// GPOS lookup types: a pair adjustment, and those that attach a mark to a
// base, a ligature or another mark (they move the mark, never change an
// advance, and fire only at a mark, which a plain character is not).
constexpr unsigned kPairAdjustment = 2;
constexpr unsigned kMarkToBase = 4, kMarkToLigature = 5, kMarkToMark = 6;
constexpr unsigned kGposExtension = 9;

struct HbDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
    void operator()(hb_set_t* s) const { hb_set_destroy(s); }
};
using Face = std::unique_ptr<hb_face_t, HbDeleter>;
using Set = std::unique_ptr<hb_set_t, HbDeleter>;

hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), '\0'};
    const QByteArray table = static_cast<const QRawFont*>(userData)->fontTable(name);
    if (table.isEmpty())
        return nullptr;
    return hb_blob_create(table.constData(), unsigned(table.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
}

// Big-endian reads that answer "unknown" past the end of a damaged table.
constexpr uint32_t kUnknown = 0xFFFFFFFF;
uint32_t U16(const QByteArray& t, qint64 at)
{
    if (at < 0 || at + 2 > t.size())
        return kUnknown;
    return uint32_t(uint8_t(t[at])) << 8 | uint8_t(t[at + 1]);
}
uint32_t U32(const QByteArray& t, qint64 at)
{
    const uint32_t hi = U16(t, at), lo = U16(t, at + 2);
    return hi == kUnknown || lo == kUnknown ? kUnknown : hi << 16 | lo;
}

// What a GPOS lookup does to the advances of the glyphs it takes.
enum class GposEffect {
    None,        // marks only
    Pairwise,    // adjusts the first glyph of a pair by an amount that depends on the pair alone
    Other,       // anything else, or a table that does not say
};

GposEffect EffectOfGposLookup(const QByteArray& gpos, unsigned index)
{
    const uint32_t list = U16(gpos, 8);
    const uint32_t count = U16(gpos, list);
    if (list == kUnknown || count == kUnknown || index >= count)
        return GposEffect::Other;
    const qint64 lookup = qint64(list) + U16(gpos, list + 2 + 2 * qint64(index));
    uint32_t type = U16(gpos, lookup);
    const uint32_t subtables = U16(gpos, lookup + 4);
    if (type == kUnknown || subtables == kUnknown || subtables == 0)
        return GposEffect::Other;
    GposEffect effect = GposEffect::None;
    for (uint32_t i = 0; i < subtables; ++i) {
        qint64 subtable = lookup + U16(gpos, lookup + 6 + 2 * qint64(i));
        uint32_t subtableType = type;
        if (type == kGposExtension) {
            subtableType = U16(gpos, subtable + 2);
            const uint32_t offset = U32(gpos, subtable + 4);
            if (offset == kUnknown)
                return GposEffect::Other;
            subtable += offset;
        }
        if (subtableType == kMarkToBase || subtableType == kMarkToLigature || subtableType == kMarkToMark)
            continue;
        // A pair whose second glyph has values of its own is skipped over
        // by the next pair: that is no longer a sum over neighbours.
        if (subtableType != kPairAdjustment || U16(gpos, subtable + 6) != 0)
            return GposEffect::Other;
        effect = GposEffect::Pairwise;
    }
    return effect;
}

// Every glyph some lookup of the default features may change, or change the
// advance of, when it is the glyph being looked at or one of the glyphs a
// rule matches on (`shaped`); and the glyphs only pair adjustments touch
// (`kerned`), whose pairs are measured one by one.
void CollectLookupGlyphs(hb_face_t* face, hb_tag_t table, const QByteArray& gpos, hb_set_t* shaped, hb_set_t* kerned)
{
    Set lookups(hb_set_create());
    hb_ot_layout_collect_lookups(face, table, nullptr, nullptr, kDefaultFeatures, lookups.get());
    hb_codepoint_t index = HB_SET_VALUE_INVALID;
    while (hb_set_next(lookups.get(), &index)) {
        hb_set_t* into = shaped;
        if (table == HB_OT_TAG_GPOS) {
            const GposEffect effect = EffectOfGposLookup(gpos, index);
            if (effect == GposEffect::None)
                continue;
            if (effect == GposEffect::Pairwise)
                into = kerned;
        }
        hb_ot_layout_lookup_collect_glyphs(face, table, index, nullptr, into, nullptr, nullptr);
    }
}

// Whether the shaper reads only GSUB and GPOS for this font: it takes the
// older kerning table when GPOS has no kerning feature, and the AAT tables
// whenever they are there.
bool OnlyOpenTypeLayout(const QRawFont& raw, hb_face_t* face)
{
    for (const char* tag : kAatTables)
        if (!raw.fontTable(tag).isEmpty())
            return false;
    if (raw.fontTable("kern").isEmpty())
        return true;
    if (!hb_ot_layout_has_positioning(face))
        return false;
    hb_tag_t tags[64];
    unsigned start = 0, count = 0;
    do {
        count = std::size(tags);
        hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, start, &count, tags);
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == HB_TAG('k', 'e', 'r', 'n'))
                return true;
        start += count;
    } while (count == std::size(tags));
    return false;
}

qint32 FixedAdvance(const QFontMetricsF& metrics, const QString& text)
{
    // Qt keeps advances in 1/64 pixel, so this is exact.
    return qint32(std::lround(metrics.horizontalAdvance(text) * 64));
}

} // namespace

PlainAdvances::PlainAdvances(const QFont& font)
{
    m_advance.fill(kNotPlain);
    m_kernIndex.fill(-1);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.fontTable("cmap").isEmpty())
        return;
    Face face(hb_face_create_for_tables(ReferenceTable, const_cast<QRawFont*>(&raw), nullptr));
    if (!OnlyOpenTypeLayout(raw, face.get()))
        return;
    Set shaped(hb_set_create()), kerned(hb_set_create());
    CollectLookupGlyphs(face.get(), HB_OT_TAG_GSUB, QByteArray(), shaped.get(), kerned.get());
    CollectLookupGlyphs(face.get(), HB_OT_TAG_GPOS, raw.fontTable("GPOS"), shaped.get(), kerned.get());
    if (!hb_set_allocation_successful(shaped.get()) || !hb_set_allocation_successful(kerned.get()))
        return;

    const QFontMetricsF metrics(font);
    std::vector<char16_t> kernedChars;
    for (char16_t c = kFirst; c <= kLast; ++c) {
        const QString one(QChar{c});
        const QList<quint32> glyphs = raw.glyphIndexesForString(one);
        if (glyphs.size() != 1 || glyphs[0] == 0 || hb_set_has(shaped.get(), glyphs[0]))
            continue;
        // Base glyphs only: a lookup may skip other classes, so that a pair
        // would no longer be two neighbours.
        const hb_ot_layout_glyph_class_t kind = hb_ot_layout_get_glyph_class(face.get(), glyphs[0]);
        if (kind != HB_OT_LAYOUT_GLYPH_CLASS_UNCLASSIFIED && kind != HB_OT_LAYOUT_GLYPH_CLASS_BASE_GLYPH)
            continue;
        m_advance[c - kFirst] = FixedAdvance(metrics, one);
        if (hb_set_has(kerned.get(), glyphs[0])) {
            m_kernIndex[c - kFirst] = int8_t(kernedChars.size());
            kernedChars.push_back(c);
        }
    }
    // A pair adjusts the advance of its first glyph by what the two
    // together measure beyond their own advances.
    m_kernCount = int(kernedChars.size());
    m_kern.assign(size_t(m_kernCount) * m_kernCount, 0);
    for (int a = 0; a < m_kernCount; ++a) {
        for (int b = 0; b < m_kernCount; ++b) {
            const QString pair = QString(QChar(kernedChars[a])) + QChar(kernedChars[b]);
            m_kern[size_t(a) * m_kernCount + b] = FixedAdvance(metrics, pair) - m_advance[kernedChars[a] - kFirst]
                                                  - m_advance[kernedChars[b] - kFirst];
        }
    }
}

std::optional<int> PlainAdvances::Width(const QString& text) const
{
    int64_t sum = 0;
    int previous = -1;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < kFirst || c > kLast)
            return std::nullopt;
        const int32_t advance = m_advance[c - kFirst];
        if (advance == kNotPlain)
            return std::nullopt;
        sum += advance;
        const int kern = m_kernIndex[c - kFirst];
        if (previous >= 0 && kern >= 0)
            sum += m_kern[size_t(previous) * m_kernCount + kern];
        previous = kern;
    }
    // Qt rounds its fixed-point total half up.
    return int(((sum + 32) & ~int64_t(63)) >> 6);
}

int PlainAdvances::PlainCount() const
{
    int n = 0;
    for (const int32_t a : m_advance)
        n += a != kNotPlain;
    return n;
}
