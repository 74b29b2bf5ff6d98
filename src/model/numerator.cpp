#include "model/numerator.h"

#include "model/record_values.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/xml_values.h"

TNumerator::TNumerator(TLabel* label, uint8_t type) : TText(label, type)
{
    Step = 0;
}

bool TNumerator::CountsOnPrinter(const ObjectCall& call) const
{
    return IsNumerator && !HexCounter && call.increment != 0;
}

QString TNumerator::PrintedValue(const ObjectCall& call) const
{
    // The composer hands a counter the value for its column; every other
    // text prints what it holds.
    return IsNumerator ? call.text : Text;
}

void TNumerator::AssignNumeratorPart(const TThermalObject& other)
{
    AssignTextPart(other);
    Step = other.Step;
    SaveValue = other.SaveValue;
    // A copied counter must count the same way as its original.
    HexCounter = other.HexCounter;
    if (const auto* n = dynamic_cast<const TNumerator*>(&other)) {
        Base36 = n->Base36;
        FillingZero = n->FillingZero;
    }
}

void TNumerator::AssignFrom(const TThermalObject& other)
{
    AssignNumeratorPart(other);
    SetText(other.GetText());
}

std::unique_ptr<TThermalObject> TNumerator::Clone() const
{
    auto copy = std::make_unique<TNumerator>(m_label);
    CopyInto(*copy);
    return copy;
}

void TNumerator::CopyInto(TNumerator& copy) const
{
    copy.AssignNumeratorPart(*this);
    CopyIdentityInto(copy);
}

void TNumerator::ReadXml(const pugi::xml_node& element)
{
    TText::ReadXml(element);
    xmlv::ReadInt(element, "Step", Step);
    xmlv::ReadBool(element, "Base36", Base36);
    xmlv::ReadString(element, "FillingZero", FillingZero);
    xmlv::ReadBool(element, "SaveValue", SaveValue);
    SetText(Text);
    SetModified(false);
}

void TNumerator::WriteXml(pugi::xml_node& element) const
{
    TText::WriteXml(element);
    xmlv::WriteInt(element, "Step", Step);
    xmlv::WriteBool(element, "Base36", Base36);
    xmlv::WriteString(element, "FillingZero", FillingZero);
    xmlv::WriteBool(element, "SaveValue", SaveValue);
}

void TNumerator::ReadBinary(BinaryReader& in, int version)
{
    TText::ReadBinary(in, version);
    Step = in.int32();
    Base36 = in.boolean();
    FillingZero = in.string();
    SaveValue = in.boolean();
    SetText(Text);
    SetModified(false);
}

void TNumerator::WriteBinary(BinaryWriter& out, int version) const
{
    TText::WriteBinary(out, version);
    out.int32(Step);
    out.boolean(Base36);
    out.string(FillingZero);
    out.boolean(SaveValue);
}

void TNumerator::ReadNumeratorPartOld(BinaryReader& in)
{
    TText::ReadOldBinary(in);
    Step = in.int16();
    Base36 = in.boolean();
    FillingZero = in.shortString();
    SaveValue = in.boolean();
}

void TNumerator::ReadOldBinary(BinaryReader& in)
{
    ReadNumeratorPartOld(in);
    SetText(Text);
    SetModified(false);
}

void TNumerator::RefreshFromDatabase()
{
    LoadDateOffsetFromField();
    if (IsDate) {
        SetText(GetText());
        if (const std::optional<QString> value = ValueFieldText(*this))
            SetText(*value);
        return;
    }
    // Any other text set to itself first would only be measured for nothing.
    const std::optional<QString> value = ValueFieldText(*this);
    SetText(value ? *value : GetText());
}
