/*
 * Implements the behaviour every label object shares: defaults picked by the type code, a box kept
 * in tenths of a millimetre and converted to view pixels or printer dots, and the name links
 * between objects. Sources and Clients tie objects together by name; a rename rewrites both sides,
 * and NotifyClients pushes a change to each client through RecomputeFromSources while guarding
 * against cycles. The date offset and the multiplier can be read from the current record of the
 * label's data set. Copying is split between AssignBase (settings and box) and CopyIdentityTo
 * (identity and modified flag). Without an owning label, most operations fall back to defaults or
 * do nothing.
 */
#include "model/thermal_object.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/settings_cache.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "data/dataset.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

// The constructor fills Sources with five "none" words and Separators with six empty strings; the
// file readers may replace either list with one of another length.
constexpr int kSourceSlots = 5;
constexpr int kSeparatorSlots = 6;

// The "none" word as the four language resources spell it; files carry the
// word of the installation that wrote them.
constexpr std::array<const char16_t*, 4> kNoneWords = {u"żaden", u"none", u"Keine", u"žádný"};

}  // namespace

// For "Text1.2" the result is "Text1"; an entry without a point is returned whole.
QString TThermalObject::ClientObjectName(const QString& entry)
{
    const qsizetype dot = entry.indexOf(QLatin1Char('.'));
    return dot < 0 ? entry : entry.left(dot);
}

TThermalObject::TThermalObject(TLabel* label, uint8_t type) : Type(type), m_label(label)
{
    for (int i = 0; i < kSourceSlots; ++i)
        Sources.append(NoneWord());
    for (int i = 0; i < kSeparatorSlots; ++i)
        Separators.append(QString());
    if (m_label)
        Side = m_label->CurrentSide;
    // Not yet among the label's objects: the index is -1, so the provisional
    // number is 0 until the editor gives the object its real name.
    QString stem = ComponentText();
    // An empty stem falls back to a fixed word, so the provisional name is never just " 0".
    if (stem.isEmpty())
        stem = QStringLiteral("Komponent");
    ObjectName = stem + QStringLiteral(" 0");
}

TThermalObject::~TThermalObject() = default;

// Sent is cleared on every call with true; a call with false leaves Sent as it was.
void TThermalObject::SetModified(bool on)
{
    m_modified = on;
    if (on)
        Sent = false;
}

// ---- kind-dependent defaults ---------------------------------------------

AnchorGroup TThermalObject::Group() const
{
    switch (Type) {
    case otRectangle:
    case otLine:
    case otTextTT:
    case otAdvancedTextTT:
    case otBitmapPicture:
        return AnchorGroup::Box;
    // Numerators, barcodes, date/time texts and unknown codes are anchored by their orientation.
    default:
        return AnchorGroup::Orientation;
    }
}

ObjectRole TThermalObject::Role() const
{
    switch (Type) {
    case otNumerator:
    case otAdvancedNumerator:
        return ObjectRole::Counter;
    case otBarCode:
    case otAdvancedBarCode:
        return ObjectRole::Barcode;
    case otTextTT:
    case otAdvancedTextTT:
        return ObjectRole::TrueType;
    default:
        return ObjectRole::Plain;
    }
}

bool TThermalObject::IsAdvanced() const
{
    return Type == otAdvancedBarCode || Type == otAdvancedNumerator || Type == otAdvancedTextTT;
}

int TThermalObject::HelpTopic() const
{
    switch (Type) {
    case otRectangle: return 101;
    case otLine: return 102;
    case otTextTT:
    case otAdvancedTextTT: return 103;
    case otNumerator:
    case otAdvancedNumerator: return 104;
    case otBitmapPicture: return 105;
    case otDateTimeTxt: return 106;
    case otBarCode:
    case otAdvancedBarCode: return 107;
    // Unknown type codes get topic 0.
    default: return 0;
    }
}

const PrintState& ObjectCall::State() const
{
    // Built once on first use, so a call with a null state still returns a reference to a live
    // PrintState with default values.
    static const PrintState plain;
    return state ? *state : plain;
}

// ---- virtual operations with a base behaviour ---------------------------

QString TThermalObject::GetText() const { return Text; }
void TThermalObject::SetText(const QString& text) { Text = text; }
void TThermalObject::SetReversed(bool on) { Reversed = on; }

// The base versions do nothing; kinds that draw, print or take values override them.
void TThermalObject::DrawOnPrinterCanvas(QPainter&, double) {}
void TThermalObject::PrepareForPrint(int) {}
void TThermalObject::RecomputeFromSources() {}
void TThermalObject::RefreshFromDatabase() {}
void TThermalObject::paint(QPainter&, double) const {}

// ---- geometry -------------------------------------------------------------

int32_t TThermalObject::ClampGeometry(int64_t value)
{
    // A value of 5,000,000 becomes 1,000,000, and -2,000,000 becomes -1,000,000.
    return int32_t(std::clamp<int64_t>(value, -kMaxGeometry, kMaxGeometry));
}

// The result tells whether the requested top-left corner was non-negative, judged before any
// clamping or centring.
bool TThermalObject::SetBoundsMM(int32_t left, int32_t top, int32_t width, int32_t height)
{
    const bool inside = left >= 0 && top >= 0;
    // 64-bit on purpose: no caller's values may overflow here.
    // Lower clamp first, then the upper one: an object larger than the label
    // ends up at a negative position rather than spilling over the far edge.
    int64_t l = std::max<int64_t>(left, 0);
    int64_t t = std::max<int64_t>(top, 0);
    if (m_label) {
        // This uses the requested width, not the adjusted one. Example: label width 500, width
        // 600, left 0 gives l = min(0, -100) = -100.
        l = std::min<int64_t>(l, int64_t(m_label->WidthMM) - width);
        t = std::min<int64_t>(t, int64_t(m_label->HeightMM) - height);
    }
    // A zero size becomes 5 (half a millimetre); negative sizes are kept as given.
    WidthMM = width == 0 ? 5 : width;
    HeightMM = height == 0 ? 5 : height;
    // With label width 1000 and width 300, l = 350; integer division drops the half when the
    // surplus is odd.
    if (m_label && HAlignment == 3)
        l = (int64_t(m_label->WidthMM) - WidthMM) / 2;
    if (m_label && VAlignment == 3)
        t = (int64_t(m_label->HeightMM) - HeightMM) / 2;
    // The centring result can leave the int32 range only for extreme label sizes, so the final
    // values are clamped into it.
    LeftMM = int32_t(std::clamp<int64_t>(l, INT32_MIN, INT32_MAX));
    TopMM = int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
    return inside;
}

bool TThermalObject::ApplyFrameBounds(int frameLeft, int frameTop, int frameWidth, int frameHeight, double zoom)
{
    // Each pixel value is converted on its own and then goes through SetBoundsMM, so the clamping
    // and centring rules apply to dragged frames as well.
    return SetBoundsMM(PixelsToTenthMm(frameLeft, zoom), PixelsToTenthMm(frameTop, zoom),
                       PixelsToTenthMm(frameWidth, zoom), PixelsToTenthMm(frameHeight, zoom));
}

void TThermalObject::Rotate(int angle, int labelWidth, int labelHeight)
{
    // Orientation steps: index o-1 gives the new orientation.
    static constexpr uint8_t kBack[4] = {4, 1, 2, 3};     // 90
    static constexpr uint8_t kHalf[4] = {3, 4, 1, 2};     // 180
    static constexpr uint8_t kForward[4] = {2, 3, 4, 1};  // 270
    // An orientation outside 1..4 is treated as 1.
    const int o = (Orientation >= 1 && Orientation <= 4) ? Orientation - 1 : 0;
    const int64_t l = LeftMM, t = TopMM, w = WidthMM, h = HeightMM;
    // The box arithmetic runs in 64 bits, and g narrows each result back into int32.
    auto g = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    switch (angle) {
    // Example for label width 1000, box l=100 t=50 w=200 h=80, orientation 1: the orientation
    // becomes 4 and the box becomes left 50, top 700, width 80, height 200.
    case 90:
        Orientation = kBack[o];
        SetBoundsMM(g(t), g(labelWidth - l - w), g(h), g(w));
        break;
    case 180:
        Orientation = kHalf[o];
        SetBoundsMM(g(labelWidth - l - w), g(labelHeight - t - h), g(w), g(h));
        break;
    case 270:
        Orientation = kForward[o];
        SetBoundsMM(g(labelHeight - t - h), g(l), g(h), g(w));
        break;
    // Any other angle changes neither the orientation nor the box.
    default:
        break;
    }
}

int TThermalObject::LeftPixels(double zoom) const { return TenthMmToPixels(LeftMM, zoom); }
int TThermalObject::TopPixels(double zoom) const { return TenthMmToPixels(TopMM, zoom); }
int TThermalObject::WidthPixels(double zoom) const { return TenthMmToPixels(WidthMM, zoom); }
int TThermalObject::HeightPixels(double zoom) const { return TenthMmToPixels(HeightMM, zoom); }

static int LabelDpi(const TLabel* label)
{
    // Without a label, 203 is used.
    return label ? label->Dpi() : 203;
}

int TThermalObject::LeftPix() const { return TenthMmToDots(LeftMM, LabelDpi(m_label)); }
int TThermalObject::TopPix() const { return TenthMmToDots(TopMM, LabelDpi(m_label)); }
int TThermalObject::WidthPix() const { return TenthMmToDots(WidthMM, LabelDpi(m_label)); }
int TThermalObject::HeightPix() const { return TenthMmToDots(HeightMM, LabelDpi(m_label)); }

// ---- links between objects ----------------------------------------------

QString TThermalObject::NoneWord()
{
    const QString word = NoneText();
    // When the language resource gives no word, the first entry of kNoneWords is used.
    return word.isEmpty() ? QString::fromUtf16(kNoneWords[0]) : word;
}

bool TThermalObject::IsNoneWord(const QString& name)
{
    // Any of the four fixed spellings matches, and so does the current-language word when it
    // differs from all of them.
    for (const char16_t* w : kNoneWords)
        if (name == QString::fromUtf16(w))
            return true;
    return name == NoneWord();
}

void TThermalObject::SetObjectName(const QString& name)
{
    if (name == ObjectName)
        return;
    // Linked objects are updated before ObjectName changes, because both searches look for the old
    // name. Only the first exact match in each list is replaced.
    if (m_label) {
        for (const QString& client : Clients) {
            if (IsNoneWord(client))
                continue;
            // Client entries may carry a suffix, so the object is looked up by the part before the
            // point.
            TThermalObject* other = m_label->FindObject(ClientObjectName(client));
            if (!other)
                continue;
            const qsizetype i = other->Sources.indexOf(ObjectName);
            if (i >= 0)
                other->Sources[i] = name;
        }
        for (const QString& source : Sources) {
            if (IsNoneWord(source))
                continue;
            TThermalObject* other = m_label->FindObject(source);
            if (!other)
                continue;
            const qsizetype i = other->Clients.indexOf(ObjectName);
            if (i >= 0)
                other->Clients[i] = name;
        }
    }
    ObjectName = name;
}

QString TThermalObject::LookupTextByName(const QString& name) const
{
    // An object never reads its own text by name, and a "none" word or an empty name gives an
    // empty string.
    if (!m_label || name.isEmpty() || IsNoneWord(name) || name == ObjectName)
        return QString();
    const TThermalObject* other = m_label->FindObject(name);
    return other ? other->GetText() : QString();
}

void TThermalObject::NotifyClients()
{
    // Most objects feed none, and every record changes them.
    if (!m_label || Clients.isEmpty())
        return;
    // Links come from files: a cycle (A feeds B feeds A) must not recurse
    // for ever, so an object already passing its change on is not asked again.
    static QSet<const TThermalObject*> notifying;
    // The set is static, so it is shared by all objects and all labels; the Leave guard removes
    // this object again on every way out, exceptions included.
    if (notifying.contains(this))
        return;
    notifying.insert(this);
    struct Leave {
        const TThermalObject* self;
        ~Leave() { notifying.remove(self); }
    } leave{this};
    const QStringList clients = Clients;  // a client may edit our list
    for (const QString& entry : clients) {
        TThermalObject* client = m_label->FindObject(ClientObjectName(entry));
        // Example: A notifies B, and B's recomputation leads back to A; A is still in the set, so
        // it is skipped.
        if (client && client != this && !notifying.contains(client))
            client->RecomputeFromSources();
    }
}

// ---- values from the current record ---------------------------------------

namespace {

// The label's data set, or null when the field cannot be read: no data, or
// a field the table lacks (reported to the operator).
Dataset* FieldSource(const TLabel* label, const QString& field, const QString& objectName, QString* engineName)
{
    // The mapped engine name is written only after the label, data and field checks pass.
    Dataset* data = label ? label->Data() : nullptr;
    if (!data || field.isEmpty())
        return nullptr;
    *engineName = label->MapFieldName(field);
    if (!data->hasField(*engineName)) {
        // Each call for a missing field shows the warning again.
        CurrentPrompter().message(WarningCaption(),
                                  QStringLiteral("Pole ") + field + QStringLiteral(" skojarzone z komponentem ")
                                      + objectName + QStringLiteral(" nie istnieje w bazie ") + data->tableName()
                                      + QStringLiteral("!!!"));
        return nullptr;
    }
    return data;
}

}  // namespace

void TThermalObject::LoadDateOffsetFromField()
{
    QString name;
    Dataset* data = FieldSource(m_label, DateOffsetField, ObjectName, &name);
    if (!data)
        return;
    // A null field sets the offset to 0; without a readable field the offset keeps its value.
    if (data->isNull(name)) {
        DateOffset = 0;
        return;
    }
    const QString text = data->text(name).trimmed();
    bool ok = false;
    const int v = text.toInt(&ok);
    // Surrounding spaces are trimmed first, so " 7 " gives 7, while "7d" throws.
    if (!ok)
        throw TagoraError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(text));
    DateOffset = v;
}

void TThermalObject::LoadMultiplierFromField()
{
    QString name;
    Dataset* data = FieldSource(m_label, MultiplierField, ObjectName, &name);
    if (!data)
        return;
    // The text is stored as read, with no numeric check.
    Multiplier = data->text(name);
}

// ---- side, settings ---------------------------------------------------------

void TThermalObject::ShowOnCurrentSide()
{
    // Without a label the object counts as visible.
    m_visible = !m_label || Side == m_label->CurrentSide;
}

bool TThermalObject::IsCheckLetterCounter() const
{
    if (ObjectName.isEmpty())
        return false;
    // Asked for every counter of every label a print sends: the answers
    // for the list as it stands are kept until the setting changes.
    const QString list = JobSettingString(QStringLiteral("Settings"), QStringLiteral("NumeratorLG"),
                                          QStringLiteral("NumeratorLG"));
    // The cache is per thread, but the setting is read on every call; a changed list empties the
    // cache.
    thread_local QString lastList, upperList;
    thread_local bool listRead = false;
    thread_local QHash<QString, bool> answers;
    if (!listRead || list != lastList) {
        listRead = true;
        lastList = list;
        upperList = list.toUpper();
        answers.clear();
    }
    const auto known = answers.constFind(ObjectName);
    if (known != answers.constEnd())
        return *known;
    // At 256 cached names the whole cache is dropped rather than trimmed.
    if (answers.size() >= 256)
        answers.clear();
    // The test looks for a substring and ignores case, so "n1" counts as listed in a list holding
    // "N10".
    const bool listed = upperList.contains(ObjectName.toUpper());
    answers.insert(ObjectName, listed);
    return listed;
}

// ---- copying --------------------------------------------------------------

void TThermalObject::AssignBase(const TThermalObject& other)
{
    // Only settings are copied here; ID, name, side and the field names go through CopyIdentityTo.
    Ask = other.Ask;
    Reversed = other.Reversed;
    DotSizeX = other.DotSizeX;
    DotSizeY = other.DotSizeY;
    Orientation = other.Orientation;
    Color = other.Color;
    Sources = other.Sources;
    Clients = other.Clients;
    Separators = other.Separators;
    Field = other.Field;
    Mirror = other.Mirror;
    HAlignment = other.HAlignment;
    VAlignment = other.VAlignment;
    // The box is set after the alignments are copied, so a centred source is centred again on this
    // object's label.
    SetBoundsMM(other.LeftMM, other.TopMM, other.WidthMM, other.HeightMM);
    KindOfOperation = other.KindOfOperation;
    IsMultiplied = other.IsMultiplied;
    Multiplier = other.Multiplier;
    Digits = other.Digits;
    IsDate = other.IsDate;
    DateFormat = other.DateFormat;
    DateOffset = other.DateOffset;
    DateOffsetKind = other.DateOffsetKind;
    Invisible = other.Invisible;
    Blocked = other.Blocked;
    LengthControl = other.LengthControl;
    TextLength = other.TextLength;
    // Marks the object as modified, which also clears Sent.
    SetModified(true);
}

void TThermalObject::AssignFrom(const TThermalObject& other)
{
    AssignBase(other);
}

void TThermalObject::CloneFrom(const TThermalObject& other)
{
    AssignFrom(other);
    // Only an advanced object cloned from a plain one is relinked; every other pair keeps the
    // copied lists.
    if (!IsAdvanced() || other.IsAdvanced())
        return;
    // An advanced clone of a plain object is fed by it.
    Sources = QStringList{other.ObjectName};
    // The original is the live object the clone was made from; linking it
    // back is the point of cloning, so its client list is edited here.
    const_cast<TThermalObject&>(other).Clients.append(ObjectName);
}

void TThermalObject::LinkToFirstSource()
{
    // Nothing happens without a label, with no sources, or when the first source is a "none" word;
    // an object never becomes its own client.
    if (!m_label || Sources.isEmpty() || IsNoneWord(Sources.first()))
        return;
    if (TThermalObject* source = m_label->FindObject(Sources.first()))
        if (source != this)
            source->Clients.append(ObjectName);
}

int TThermalObject::IndexInLabel() const
{
    if (!m_label)
        return 0;
    const auto& objects = m_label->Objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == this)
            return int(i);
    // An object not found in its label also gives 0, the same as the first object.
    return 0;
}

void TThermalObject::CopyIdentityTo(TThermalObject& copy) const
{
    copy.ID = ID;
    copy.ObjectName = ObjectName;
    copy.Side = Side;
    copy.DateOffsetField = DateOffsetField;
    copy.MultiplierField = MultiplierField;
    copy.PrevInvisible = PrevInvisible;
    copy.StartValue = StartValue;
    // Goes through SetModified, so a modified source leaves the copy with Sent cleared.
    copy.SetModified(Modified());
}
