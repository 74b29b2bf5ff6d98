#pragma once
// Text in any installed TrueType font. The program renders it itself, at
// the printer's resolution, and sends it as a stored graphic that the label
// then places; the text is laid out inside the object's box.
#include "model/text_tt_render.h"
#include "model/thermal_object.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

class TTextTT : public TThermalObject {
public:
    explicit TTextTT(TLabel* label, uint8_t type = otTextTT);

    TtFont Font;           // its colour is the object's Color
    TJust Just = tjLeft;
    int32_t Gap = 0;       // stored and copied only
    int32_t CharWidth = 0;
    bool WordBreak = false;
    int32_t CharOrientation = 0;
    QStringList Lines{QString()};
    QByteArray GraphicName;  // last name the rendering was stored under

    // One line as it stands; several lines each followed by a line break.
    QString GetText() const override;
    void SetText(const QString& text) override;
    void AssignFrom(const TThermalObject& other) override;
    void ReadBinary(BinaryReader& in, int version) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void RefreshFromDatabase() override;
    void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm) override;
    void paint(QPainter& painter, double zoom) const override;
    AnchorGroup Group() const override { return AnchorGroup::Box; }
    ObjectRole Role() const override { return ObjectRole::TrueType; }
    std::unique_ptr<TThermalObject> Clone() const override;

    TextTTStyle Style() const;
    // The graphic of column `column` for a printer family: the job's
    // graphics prefix, the object's place in the label ("%.3d") and the column;
    // ".PCX" for TSC, "R:" ... ".GRF" for ZPL.
    QByteArray MakeGraphicName(PrinterFamily family, int column, const QString& prefix) const;
    // The 1-bit rendering at printer resolution, turned to the object's
    // orientation and to the print direction as the family expects.
    QImage RenderForPrinter(PrinterFamily family, int direction) const;

    // Splits a text at CR LF, CR or LF; a final line break ends the last
    // line rather than starting an empty one.
    static QStringList SplitLines(const QString& text);

protected:
    void CopyTextTT(const TTextTT& other);
    // Clone's part after construction: the TrueType copy (without the
    // advanced kind's relinking) and the identity fields.
    void FillClone(TTextTT& copy) const;
    int Dpi() const;
};
