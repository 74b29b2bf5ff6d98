#pragma once
// The printer-font text every label uses; with its counter flag it is a
// counter that the printer (or the program) advances from label to label.
#include "model/text.h"

class TNumerator : public TText {
public:
    explicit TNumerator(TLabel* label, uint8_t type = otNumerator);

    bool Base36 = false;  // stored and copied only

    void AssignFrom(const TThermalObject& other) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadBinary(BinaryReader& in, int version) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void RefreshFromDatabase() override;

    ObjectRole Role() const override { return ObjectRole::Counter; }
    std::unique_ptr<TThermalObject> Clone() const override;

    // The printer counts this text for the call: a decimal counter given a
    // printer-side step (a hexadecimal one is counted by the program).
    bool CountsOnPrinter(const ObjectCall& call) const;
    // What the printer languages print: the composer's text for a counter,
    // the object's own (refreshed) text otherwise.
    QString PrintedValue(const ObjectCall& call) const;

protected:
    // Everything, identity included, without recomputing or relinking.
    void CopyInto(TNumerator& copy) const;
    void AssignNumeratorPart(const TThermalObject& other);
    void ReadNumeratorPartOld(BinaryReader& in);
};
