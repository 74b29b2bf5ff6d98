#pragma once
// A black-and-white picture on the label, from a file or kept inside the
// label file. It is stored in printer memory before the label (or sent
// inline on Sato printers) and placed by name.
#include "model/thermal_object.h"

#include <QByteArray>
#include <QImage>

class TBitmapPicture : public TThermalObject {
public:
    explicit TBitmapPicture(TLabel* label);

    // A new picture read from a file (frame = the picture's natural size).
    static std::unique_ptr<TBitmapPicture> CreateFromFile(TLabel* label, const QString& name);
    // A new picture from an image (the clipboard), kept inside the label file.
    static std::unique_ptr<TBitmapPicture> CreateFromImage(TLabel* label, const QImage& image);

    bool InternalStore = false;
    QString BitmapFilename;
    bool PreserveScale = false;
    bool PreserveSize = true;
    int32_t OrgBitmapWidth = 0, OrgBitmapHeight = 0;  // tenths of a millimetre
    QByteArray PictureName;  // name in printer memory for the current job

    // 1-bit, entry 0 black; the reversed copy exchanges black and white.
    const QImage& Picture() const { return m_picture; }
    const QImage& ReversedPicture() const { return m_reversed; }
    // Takes any image, makes it 1-bit and rebuilds the reversed copy.
    void SetPicture(const QImage& image);

    // Loads the picture named `name` by the picture folder rule; a missing
    // file loads the empty picture. The picture is turned to the object's
    // orientation; without PreserveSize the frame takes its natural size.
    void LoadPictureFile(const QString& name);

    // The name the picture has in printer memory for a printer family.
    QByteArray MakePictureName(PrinterFamily family) const;
    // The picture as it shows: reversed when Reversed, mirrored when Mirror.
    QImage ScreenImage() const;
    // The object's box in printer dots as the composers size pictures:
    // tenths of a millimetre x 8 / 10 (screen pixels) x dpi / 200, divided
    // by the label's dot multiplier.
    int BoxDotsWidth() const;
    int BoxDotsHeight() const;
    // Of the label's printer model (203 outside a label).
    int Dpi() const;

    void AssignFrom(const TThermalObject& other) override;
    void ReadBinary(BinaryReader& in, int version) override;
    void ReadXml(const pugi::xml_node& element) override;
    void WriteBinary(BinaryWriter& out, int version) const override;
    void WriteXml(pugi::xml_node& element) const override;
    void ReadOldBinary(BinaryReader& in) override;
    void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm) override;
    void Rotate(int angle, int labelWidth, int labelHeight) override;
    void PrepareForPrint(int direction) override;
    void RefreshFromDatabase() override;
    void paint(QPainter& painter, double zoom) const override;
    AnchorGroup Group() const override { return AnchorGroup::Box; }
    ObjectRole Role() const override { return ObjectRole::Plain; }
    std::unique_ptr<TThermalObject> Clone() const override;

private:
    void ComputeNaturalSize();
    void ReadPixels(BinaryReader& in, bool wide);

    QImage m_picture;
    QImage m_reversed;
};
