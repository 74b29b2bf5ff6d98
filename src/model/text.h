#pragma once
// Printer-font text: the printer receives the characters and prints them in
// one of its resident fonts. Base of the counters and of the printer clock.
#include "model/just.h"
#include "model/printer_font.h"
#include "model/thermal_object.h"

// The value padded with spaces to `length` characters (blanks trimmed
// first); never shortened. tjNone returns the value as it is.
QString JustifyText(const QString& value, TJust just, int length);

class TText : public TThermalObject {
public:
    explicit TText(TLabel* label, uint8_t type = otNumerator);

    TPrinterFonts Font = pfSansSerif;
    int32_t Size = 12;
    int32_t Gap = 0;
    bool SlashZero = false;
    TJust Justification = tjNone;
    // The text class's own magnification pair: stored in the record
    // formats only; commands always print at 1 × 1.
    uint8_t DotSizeX = 0, DotSizeY = 0;

    void SetText(const QString& text) override;
    void AssignFrom(const TThermalObject& other) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadBinary(BinaryReader& in, int version) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void paint(QPainter& painter, double zoom) const override;

    // The screen font for this text on its label at `zoom`, and the extra
    // pixels between its characters.
    ScreenFontSpec ScreenFont(double zoom) const;
    int ScreenGapPixels(double zoom) const;

protected:
    // For Clone: the value, identity, links to data and the box exactly as
    // they are, without recomputing the box or notifying clients.
    void CopyIdentityInto(TText& copy) const;
    // The label's printer type, 0 without a label.
    int PrinterType() const;
    void ReadTextPartXml(const pugi::xml_node& element);
    void WriteTextPartXml(pugi::xml_node& element) const;
    void ReadTextPartBinary(BinaryReader& in, int version);
    void WriteTextPartBinary(BinaryWriter& out, int version) const;
    void ReadTextPartOld(BinaryReader& in);
    void AssignTextPart(const TThermalObject& other);

private:
    // The box of the value last measured and everything the measurement
    // read: a print sets the same value again and again (for every label,
    // for every record before its field's value), and measuring text is
    // the dearest step of it.
    struct MeasuredBox {
        QString text;
        int font = -1, size = 0, orientation = 0, gap = 0;
        int printerType = 0, labelDpi = 0, dpi = 0, hPixel = 0;
        int width = 0, height = 0;
        bool operator==(const MeasuredBox& o) const
        {
            return font == o.font && size == o.size && orientation == o.orientation && gap == o.gap
                   && printerType == o.printerType && labelDpi == o.labelDpi && dpi == o.dpi && hPixel == o.hPixel
                   && text == o.text;
        }
    };
    MeasuredBox m_measured;
    MeasuredBox MeasureInputs() const;
    // The box of Text, unrotated, in tenths of a millimetre.
    void MeasureBox(int& w, int& h) const;
};
