#pragma once
// The barcode label object and its composed variant. The value is the
// object's text; the retail kinds keep their check digit in it and hide it
// from GetText. The object sizes itself from its content (FitWidth).
#include "model/thermal_object.h"
#include "model/barcode_kinds.h"

class TBarCode : public TThermalObject {
public:
    explicit TBarCode(TLabel* label, uint8_t type = otBarCode);

    TBarcodes Kind = bcEAN13;
    int32_t ThinBar = 2;   // module width in dots; PDF417: horizontal module 1-9
    int32_t ThickBar = 2;  // wide element in dots; PDF417: vertical module 1-9
    bool HumanReadable = true;
    TSubset128 Subset128 = ssB;
    int32_t Pdf417Rows = 0;     // 3-90, 0 automatic
    int32_t Pdf417Columns = 0;  // 1-30, 0 automatic
    bool Pdf417Truncated = false;
    int32_t Pdf417SecurityLevel = 0;  // 0-8

    QString GetText() const override;
    void SetText(const QString& value) override;
    // The stored value, check digit included (what Sato, TSC and ZPL print).
    const QString& StoredText() const { return Text; }
    void SetKind(TBarcodes kind);

    // Chooses the module width for a requested width in tenths of a
    // millimetre (below 1: keep ThinBar) and returns the resulting width;
    // the object's width (height when turned by 90° or 270°) takes it.
    int FitWidth(int requestedWidth);
    // Width in tenths of a millimetre of one module multiplier for the
    // current value: modules × HPixelSize × dot size.
    double ModuleWidth() const;

    void AssignFrom(const TThermalObject& other) override;
    void ReadBinary(BinaryReader& in, int version) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm) override;
    bool ApplyFrameBounds(int frameLeft, int frameTop, int frameWidth, int frameHeight, double zoom) override;
    void Rotate(int angle, int labelWidth, int labelHeight) override;
    void RecomputeFromSources() override;
    void RefreshFromDatabase() override;
    void paint(QPainter& painter, double zoom) const override;
    std::unique_ptr<TThermalObject> Clone() const override;

    // The value encoded on screen and through the driver: GetText, except
    // GS1-128, whose display value is its stored text.
    QString SymbolValue() const;
    // The Text element of the file: subset letter for Code 128, the PDF417
    // parameters in front of a PDF417 value.
    QString EncodedFileText() const;
    void DecodeFileText(const QString& text);

    // What the generators and the sizing need from the label (sensible
    // defaults for an object outside a label): printer resolution (dpi),
    // resolution class, printer type, DPL dot multiplier, and the object's
    // position in the label's object list.
    int LabelDpi() const;
    double DotSizeTenthMm() const { return 254.0 / LabelDpi(); }
    int LabelResolutionClass() const;
    int LabelPrinterType() const;
    int LabelHPixelSize() const;

protected:
    void CopyInto(TBarCode& copy) const;

private:
    void ReadOwnBinary(BinaryReader& in, int version);
    void ComposeVariableMeasure();
    void ComposeFromSources();
    void ApplyWidth(int width);
};

class TAdvancedBarCode : public TBarCode {
public:
    explicit TAdvancedBarCode(TLabel* label);
    void AssignFrom(const TThermalObject& other) override;
    void ReadOldBinary(BinaryReader& in) override;
    std::unique_ptr<TThermalObject> Clone() const override;
};
