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
    void Emit(PrinterFamily family, const ObjectCall& call) override;
    std::unique_ptr<TThermalObject> Clone() const override;

    // Family generators: the plain text, or the counter form when the
    // object counts and the printer is given an increment.
    void WriteDplText(const ObjectCall& call);
    void WriteSatoText(const ObjectCall& call);
    void WriteEplText(const ObjectCall& call);
    void WriteTscText(const ObjectCall& call);
    void WriteZplText(const ObjectCall& call);

protected:
    // Everything, identity included, without recomputing or relinking.
    void CopyInto(TNumerator& copy) const;
    void AssignNumeratorPart(const TThermalObject& other);
    void ReadNumeratorPartOld(BinaryReader& in);
    // Uses the printer-side counter form for this call.
    bool CountsOnPrinter(const ObjectCall& call) const;
    // What a generator prints: the composer's text for a counter, the
    // object's own (refreshed) text otherwise.
    QString PrintedValue(const ObjectCall& call) const;
};
