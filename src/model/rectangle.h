#pragma once
// A frame of a given line thickness, printed by the printer's own box
// command.
#include "model/thermal_object.h"

class TRectangle : public TThermalObject {
public:
    explicit TRectangle(TLabel* label, uint8_t type = otRectangle);

    // Line thickness in tenths of a millimetre, never below 1.
    int32_t OrgLineSize = 6;
    void SetOrgLineSize(int32_t tenthMm);
    // Thickness in screen pixels at a view's zoom (8 pixels per mm at zoom 1).
    int LineSize(double zoom) const;

    void AssignFrom(const TThermalObject& other) override;
    void ReadBinary(BinaryReader& in, int version) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm) override;
    void paint(QPainter& painter, double zoom) const override;
    AnchorGroup Group() const override { return AnchorGroup::Box; }
    ObjectRole Role() const override { return ObjectRole::Plain; }
    std::unique_ptr<TThermalObject> Clone() const override;

    // ---- what the printer languages measure the box by ------------------
    int Dpi() const;
    // Tenths of a millimetre in dots of the label's printer model.
    int Dots(int32_t tenthMm) const;
    // Only black prints on the families without a colour-aware box command.
    bool IsBlack() const;
    // Width and height in dots, exchanged for a label printed sideways.
    void TurnedSizeDots(int direction, int& w, int& h) const;
    // The corner opposite the position of EPL and TSC, in dots of the
    // frame the label is printed in.
    void FarCornerDots(int labelHeight, int yOffset, int xOffset, int direction, int& x, int& y) const;
};
