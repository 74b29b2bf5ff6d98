#include "model/bitmap_picture.h"

#include "core/rounding.h"
#include "core/strformat.h"
#include "model/record_values.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/xml_values.h"
#include "core/bitmap_routines.h"
#include "model/picture_folder.h"

#include <QPainter>
#include <algorithm>
#include <pugixml.hpp>
#include <utility>

namespace {

// Rows of the label file: bit 1 = black, the leftmost pixel in the most
// significant bit.
QByteArray PackFileRows(const QImage& mono)
{
    const int bpr = (mono.width() + 7) / 8;
    QByteArray rows(qsizetype(bpr) * mono.height(), '\0');
    for (int y = 0; y < mono.height(); ++y)
        PackRowBits(mono, y, PixelBit::Black, reinterpret_cast<uchar*>(rows.data()) + qsizetype(y) * bpr, bpr);
    return rows;
}

QImage UnpackFileRows(const QByteArray& rows, int w, int h)
{
    QImage img(w, h, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    const int bpr = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        uchar* d = img.scanLine(y);
        const uchar* s = reinterpret_cast<const uchar*>(rows.constData()) + qsizetype(y) * bpr;
        for (int i = 0; i < bpr; ++i)
            d[i] = uchar(~s[i]);
    }
    return img;
}

}  // namespace

TBitmapPicture::TBitmapPicture(TLabel* label) : TThermalObject(label, otBitmapPicture)
{
    SetPicture(QImage(QStringLiteral(":/") + QLatin1String(kEmptyPictureName)));
}

std::unique_ptr<TBitmapPicture> TBitmapPicture::CreateFromFile(TLabel* label, const QString& name)
{
    auto picture = std::make_unique<TBitmapPicture>(label);
    picture->PreserveSize = false;
    picture->LoadPictureFile(name);
    picture->PreserveSize = true;
    return picture;
}

std::unique_ptr<TBitmapPicture> TBitmapPicture::CreateFromImage(TLabel* label, const QImage& image)
{
    auto picture = std::make_unique<TBitmapPicture>(label);
    picture->InternalStore = true;
    picture->BitmapFilename = QStringLiteral("Clipboard");
    picture->SetPicture(image);
    picture->ComputeNaturalSize();
    picture->SetBoundsMM(picture->LeftMM, picture->TopMM, picture->OrgBitmapWidth, picture->OrgBitmapHeight);
    return picture;
}

void TBitmapPicture::SetPicture(const QImage& image)
{
    m_picture = MakeMonochrome(image);
    m_reversed = m_picture;
    m_reversed.invertPixels();
}

int TBitmapPicture::Dpi() const
{
    return m_label ? m_label->Dpi() : 203;
}

void TBitmapPicture::ComputeNaturalSize()
{
    OrgBitmapWidth = int32_t(RoundDiv(int64_t(m_picture.width()) * 254, Dpi()));
    OrgBitmapHeight = int32_t(RoundDiv(int64_t(m_picture.height()) * 254, Dpi()));
}

void TBitmapPicture::LoadPictureFile(const QString& name)
{
    const LoadedPicture loaded = LoadPictureImage(name, m_label ? m_label->FileName : QString());
    InternalStore = false;
    // A stand-in keeps the name it stands in for, so saving the label does
    // not lose the reference to the missing file.
    BitmapFilename = loaded.path;
    QImage mono = MakeMonochrome(loaded.image);
    RotateBitmap(mono, (Orientation - 1) * 90);
    SetPicture(mono);
    ComputeNaturalSize();
    if (!PreserveSize)
        SetBoundsMM(LeftMM, TopMM, OrgBitmapWidth, OrgBitmapHeight);
}


QByteArray TBitmapPicture::MakePictureName(PrinterFamily family) const
{
    const QByteArray index = Sprintf("%.3d", IndexInLabel());
    switch (family) {
    case PrinterFamily::Tsc: return "$BM$" + index + ".PCX";
    case PrinterFamily::Zpl: return "R:$BM$" + index + ".GRF";
    default: return "$BM$" + index;
    }
}

QImage TBitmapPicture::ScreenImage() const
{
    QImage img = Reversed ? m_reversed : m_picture;
    if (Mirror)
        MirrorBitmap(img);
    return img;
}

int TBitmapPicture::BoxDotsWidth() const
{
    const int hp = m_label ? std::max<int32_t>(1, m_label->HPixelSize) : 1;
    return std::max(1, RoundHalfEven(WidthMM * 8.0 / 10.0 * (Dpi() / 200.0) / hp));
}

int TBitmapPicture::BoxDotsHeight() const
{
    const int vp = m_label ? std::max<int32_t>(1, m_label->VPixelSize) : 1;
    return std::max(1, RoundHalfEven(HeightMM * 8.0 / 10.0 * (Dpi() / 200.0) / vp));
}

void TBitmapPicture::PrepareForPrint(int direction)
{
    if (m_label)
        PictureName = MakePictureName(FamilyOf(m_label->PrinterType()));
}

// ---- drawing ----------------------------------------------------------------------

void TBitmapPicture::DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm)
{
    if (dotSizeTenthMm <= 0 || m_picture.isNull())
        return;
    const auto dev = [&](int32_t v) { return RoundHalfEven(v / dotSizeTenthMm); };
    QImage img = ScreenImage();
    // White is the paper: only black pixels are drawn.
    img.setColor(1, qRgba(255, 255, 255, 0));
    canvas.drawImage(QRect(dev(LeftMM), dev(TopMM), dev(WidthMM), dev(HeightMM)), img);
}

void TBitmapPicture::paint(QPainter& painter, double zoom) const
{
    if (m_picture.isNull())
        return;
    painter.drawImage(QRect(0, 0, TenthMmToPixels(WidthMM, zoom), TenthMmToPixels(HeightMM, zoom)), ScreenImage());
}

void TBitmapPicture::Rotate(int angle, int labelWidth, int labelHeight)
{
    TThermalObject::Rotate(angle, labelWidth, labelHeight);
    // The label turns counter-clockwise by `angle`; the picture turns with it.
    QImage img = m_picture;
    switch (angle) {
    case 90: RotateBitmap(img, 270); break;
    case 180: RotateBitmap(img, 180); break;
    case 270: RotateBitmap(img, 90); break;
    default: return;
    }
    SetPicture(img);
    if (angle != 180)
        std::swap(OrgBitmapWidth, OrgBitmapHeight);
}

void TBitmapPicture::RefreshFromDatabase()
{
    // A missing field has been reported; the old picture stays.
    if (const std::optional<QString> name = ValueFieldText(*this))
        LoadPictureFile(*name);
}

// ---- copies and files --------------------------------------------------------------

void TBitmapPicture::AssignFrom(const TThermalObject& other)
{
    TThermalObject::AssignFrom(other);
    const auto* p = dynamic_cast<const TBitmapPicture*>(&other);
    if (!p)
        return;
    InternalStore = p->InternalStore;
    BitmapFilename = p->BitmapFilename;
    PreserveScale = p->PreserveScale;
    PreserveSize = p->PreserveSize;
    OrgBitmapWidth = p->OrgBitmapWidth;
    OrgBitmapHeight = p->OrgBitmapHeight;
    m_picture = p->m_picture;
    m_reversed = p->m_reversed;
}

std::unique_ptr<TThermalObject> TBitmapPicture::Clone() const
{
    auto copy = std::make_unique<TBitmapPicture>(m_label);
    copy->AssignFrom(*this);
    CopyIdentityTo(*copy);
    return copy;
}

void TBitmapPicture::ReadPixels(BinaryReader& in, bool wide)
{
    const int32_t w = wide ? in.int32() : in.int16();
    const int32_t h = wide ? in.int32() : in.int16();
    if (w <= 0 || h <= 0) {
        SetPicture(QImage());
        return;
    }
    // bytes() checks the count against what is left before allocating.
    const QByteArray rows = in.bytes(qsizetype(h) * ((int64_t(w) + 7) / 8));
    SetPicture(UnpackFileRows(rows, w, h));
    ComputeNaturalSize();
}

void TBitmapPicture::ReadBinary(BinaryReader& in, int version)
{
    TThermalObject::ReadBinary(in, version);
    InternalStore = true;
    if (version > 100) {
        InternalStore = in.boolean();
        BitmapFilename = in.string();
    }
    if (version >= 130) {
        PreserveScale = in.boolean();
        PreserveSize = in.boolean();
    }
    if (InternalStore) {
        ReadPixels(in, true);
    } else {
        const bool keep = PreserveSize;
        PreserveSize = true;  // the box comes from the file
        LoadPictureFile(BitmapFilename);
        PreserveSize = keep;
    }
}

void TBitmapPicture::WriteBinary(BinaryWriter& out, int version) const
{
    TThermalObject::WriteBinary(out, version);
    out.boolean(InternalStore);
    out.string(BitmapFilename);
    if (version >= 130) {
        out.boolean(PreserveScale);
        out.boolean(PreserveSize);
    }
    if (InternalStore) {
        out.int32(m_picture.width());
        out.int32(m_picture.height());
        out.bytes(PackFileRows(m_picture));
    }
}

void TBitmapPicture::ReadOldBinary(BinaryReader& in)
{
    TThermalObject::ReadOldBinary(in);
    InternalStore = true;
    ReadPixels(in, false);
}

void TBitmapPicture::ReadXml(const pugi::xml_node& element)
{
    TThermalObject::ReadXml(element);
    xmlv::ReadBool(element, "InternalStore", InternalStore);
    xmlv::ReadString(element, "BitmapFilename", BitmapFilename);
    xmlv::ReadBool(element, "PreserveScale", PreserveScale);
    xmlv::ReadBool(element, "PreserveSize", PreserveSize);
    const pugi::xml_node pixels = element.child("Bitmap");
    if (InternalStore && pixels) {
        int32_t w = 0, h = 0;
        xmlv::ReadInt(pixels, "Width", w);
        xmlv::ReadInt(pixels, "Height", h);
        const QByteArray rows = QByteArray::fromBase64(pixels.child("Data").text().get());
        if (w > 0 && h > 0 && rows.size() == qsizetype(h) * ((int64_t(w) + 7) / 8)) {
            SetPicture(UnpackFileRows(rows, w, h));
            ComputeNaturalSize();
            return;
        }
    }
    if (BitmapFilename.isEmpty() || BitmapFilename == QLatin1String("Clipboard"))
        return;
    const bool keep = PreserveSize;
    PreserveSize = true;
    LoadPictureFile(BitmapFilename);
    PreserveSize = keep;
}

void TBitmapPicture::WriteXml(pugi::xml_node& element) const
{
    TThermalObject::WriteXml(element);
    xmlv::WriteBool(element, "InternalStore", InternalStore);
    xmlv::WriteString(element, "BitmapFilename", BitmapFilename);
    xmlv::WriteBool(element, "PreserveScale", PreserveScale);
    xmlv::WriteBool(element, "PreserveSize", PreserveSize);
    if (!InternalStore)
        return;
    // The pixels of a picture kept in the label travel with it, as in the
    // record format.
    pugi::xml_node pixels = element.append_child("Bitmap");
    xmlv::WriteInt(pixels, "Width", m_picture.width());
    xmlv::WriteInt(pixels, "Height", m_picture.height());
    pixels.append_child("Data").text().set(PackFileRows(m_picture).toBase64().constData());
}
