#include "model/plain_advances.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <cmath>
#include <hb-ot.h>
#include <hb.h>
#include <memory>

namespace {

// Tables that change glyphs or advances outside GSUB and GPOS: a font with
// any of them is left to the shaper.
constexpr const char* kOtherShapingTables[] = {"kern", "kerx", "morx", "mort", "trak"};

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

// GPOS lookup types that attach a mark to a base, a ligature or another
// mark: they move the mark, never change an advance, and fire only at a
// mark, which a plain character is not.
constexpr int kMarkToBase = 4, kMarkToLigature = 5, kMarkToMark = 6;
constexpr int kGposExtension = 9;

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

unsigned U16(const QByteArray& t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0xFFFF;
    return unsigned(uint8_t(t[at])) << 8 | uint8_t(t[at + 1]);
}

// The type of GPOS lookup `index`, looking through an extension; -1 when
// the table does not say (the lookup then counts as one that may move).
int GposLookupType(const QByteArray& gpos, unsigned index)
{
    const qsizetype list = U16(gpos, 8);
    if (index >= U16(gpos, list))
        return -1;
    const qsizetype lookup = list + U16(gpos, list + 2 + 2 * qsizetype(index));
    const int type = int(U16(gpos, lookup));
    if (type != kGposExtension)
        return type;
    if (U16(gpos, lookup + 4) == 0)
        return -1;
    return int(U16(gpos, lookup + U16(gpos, lookup + 6) + 2));
}

// Every glyph some lookup of the default features may change, or change the
// advance of, when it is the glyph being looked at or one of the glyphs a
// rule matches on.
void CollectShapedGlyphs(hb_face_t* face, hb_tag_t table, const QByteArray& gpos, hb_set_t* shaped)
{
    Set lookups(hb_set_create());
    hb_ot_layout_collect_lookups(face, table, nullptr, nullptr, kDefaultFeatures, lookups.get());
    hb_codepoint_t index = HB_SET_VALUE_INVALID;
    while (hb_set_next(lookups.get(), &index)) {
        if (table == HB_OT_TAG_GPOS) {
            const int type = GposLookupType(gpos, index);
            if (type == kMarkToBase || type == kMarkToLigature || type == kMarkToMark)
                continue;
        }
        hb_ot_layout_lookup_collect_glyphs(face, table, index, nullptr, shaped, nullptr, nullptr);
    }
}

} // namespace

PlainAdvances::PlainAdvances(const QFont& font)
{
    m_advance.fill(kNotPlain);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.fontTable("cmap").isEmpty())
        return;
    for (const char* tag : kOtherShapingTables)
        if (!raw.fontTable(tag).isEmpty())
            return;

    Face face(hb_face_create_for_tables(ReferenceTable, const_cast<QRawFont*>(&raw), nullptr));
    Set shaped(hb_set_create());
    CollectShapedGlyphs(face.get(), HB_OT_TAG_GSUB, QByteArray(), shaped.get());
    CollectShapedGlyphs(face.get(), HB_OT_TAG_GPOS, raw.fontTable("GPOS"), shaped.get());
    if (!hb_set_allocation_successful(shaped.get()))
        return;

    const QFontMetricsF metrics(font);
    for (char16_t c = kFirst; c <= kLast; ++c) {
        const QString one(QChar{c});
        const QList<quint32> glyphs = raw.glyphIndexesForString(one);
        if (glyphs.size() != 1 || glyphs[0] == 0 || hb_set_has(shaped.get(), glyphs[0])
            || hb_ot_layout_get_glyph_class(face.get(), glyphs[0]) == HB_OT_LAYOUT_GLYPH_CLASS_MARK)
            continue;
        // Qt keeps advances in 1/64 pixel, so this is exact.
        m_advance[c - kFirst] = int32_t(std::lround(metrics.horizontalAdvance(one) * 64));
    }
}

std::optional<int> PlainAdvances::Width(const QString& text) const
{
    int64_t sum = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < kFirst || c > kLast)
            return std::nullopt;
        const int32_t advance = m_advance[c - kFirst];
        if (advance == kNotPlain)
            return std::nullopt;
        sum += advance;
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
