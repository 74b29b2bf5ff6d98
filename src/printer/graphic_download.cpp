#include "printer/graphic_download.h"

#include "core/bitmap_routines.h"
#include "core/grf_image.h"
#include "core/hex_image.h"
#include "core/pcx_encoder.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/label.h"
#include "model/text_tt.h"
#include "printer/barcode_commands.h"
#include "printer/barcode_graphic.h"
#include "printer/dpl_vocabulary.h"
#include "printer/language_commands.h"
#include "printer/object_commands.h"
#include "printer/thermal_printer.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Room a type-1 printer has for pictures in its first memory module.
constexpr qint64 kType1ModuleA = 55000;

// The working bitmap of a download: the picture stretched to printer dots.
QImage WorkingBitmap(const QImage& image, double scaleY, double scaleX)
{
    const int w = RoundHalfEven(image.width() * scaleX);
    const int h = RoundHalfEven(image.height() * scaleY);
    return StretchBitmap(image, w, h);
}

QByteArray PcxModuleLetter(int type, qint64 size)
{
    if (IsNewCitizen(type) || IsDatamax(type))
        return "C";
    if (type == 1) {
        if (kType1ModuleA - TThermalPrinter::ImageBytesSent() > size)
            return "A";
        // The second module needs a moment before it takes data.
        QThread::msleep(250);
        return "B";
    }
    if (type == 0)
        return "B";
    return QByteArray();
}

// A scale close to 1 is taken as exactly 1, so a picture that nearly fits
// its box is sent pixel for pixel; any other is kept to two decimals.
double NormaliseScale(double s)
{
    if (std::abs(s - 1.0) <= 0.03)
        return 1.0;
    return RoundHalfEven(s * 100.0) / 100.0;
}

// ZPL stores the picture as it shows, stretched to its box.
StoredGraphic ZplPictureGraphic(TBitmapPicture& picture, int direction)
{
    StoredGraphic g;
    picture.PictureName = picture.MakePictureName(PrinterFamily::Zpl);
    g.name = picture.PictureName;
    g.image = StretchBitmap(picture.ScreenImage(), picture.BoxDotsWidth(), picture.BoxDotsHeight());
    if (Sideways(direction))
        RotateBitmap(g.image, 90);
    return g;
}

// The other families store the picture itself and let the download stretch
// it to the box, unless it nearly fits already.
StoredGraphic ScaledPictureGraphic(TBitmapPicture& picture, PrinterFamily family, int direction)
{
    const TLabel& label = *picture.Label();
    const int type = label.PrinterType();
    const QImage& original = picture.Picture();
    const double dotsPerMm = picture.Dpi() / 25.4;
    double sx = 1.0 / std::max<int32_t>(1, label.HPixelSize);
    double sy = 1.0 / std::max<int32_t>(1, label.VPixelSize);
    const double wantW = dotsPerMm * picture.WidthMM / 10.0;
    const double wantH = dotsPerMm * picture.HeightMM / 10.0;
    if (std::abs(original.width() - wantW) > 2)
        sx = wantW / original.width() * sx;
    if (std::abs(original.height() - wantH) > 2)
        sy = wantH / original.height() * sy;
    sx = NormaliseScale(sx);
    sy = NormaliseScale(sy);
    picture.PictureName = picture.MakePictureName(family);
    const bool sideways = Sideways(direction);
    if (sideways)
        std::swap(sx, sy);

    StoredGraphic g;
    g.name = picture.PictureName;
    g.scaleX = sx;
    g.scaleY = sy;
    g.mirrored = picture.Mirror;
    g.hexRows = type == 13 || IsDatamax(type);
    g.image = picture.Reversed ? picture.ReversedPicture() : original;
    // Only the DPL picture header can ask the printer to mirror; everywhere
    // else the mirror image is sent as such.
    const bool printerMirrors = !g.hexRows && IsCitizen(type);
    if (picture.Mirror && !printerMirrors)
        MirrorBitmap(g.image);
    int angle = direction * 90;
    if (family == PrinterFamily::Tsc || family == PrinterFamily::Epl)
        angle = sideways ? 90 : 0;
    RotateBitmap(g.image, angle);
    return g;
}

QByteArray TrueTypeDownload(TThermalObject& object, PrinterFamily family, const ObjectCall& call)
{
    TTextTT& text = As<TTextTT>(object);
    // Sato printers take the text inline with its placement; the driver
    // models draw it.
    if (!text.Label() || family == PrinterFamily::Sato || family == PrinterFamily::Driver)
        return {};
    return StoreGraphic(family, PrinterTypeOf(text), TrueTypeGraphic(text, family, call));
}

QByteArray PictureDownload(TThermalObject& object, PrinterFamily family, const ObjectCall& call)
{
    TBitmapPicture& picture = As<TBitmapPicture>(object);
    // One stored copy serves every column.
    if (call.column != 1 || family == PrinterFamily::Driver || !picture.Label() || picture.Picture().isNull())
        return {};
    const StoredGraphic g = family == PrinterFamily::Zpl ? ZplPictureGraphic(picture, call.direction)
                                                         : ScaledPictureGraphic(picture, family, call.direction);
    return StoreGraphic(family, PrinterTypeOf(picture), g);
}

QByteArray BarcodeDownload(TThermalObject& object, PrinterFamily family, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    // Sato printers take the graphic inline with its placement; the driver
    // models draw every barcode.
    if (!code.Label() || family == PrinterFamily::Sato || family == PrinterFamily::Driver
        || barcode_cmd::PrintsNatively(family, code))
        return {};
    return StoreGraphic(family, PrinterTypeOf(code), BarcodeGraphic(code, family, call));
}

using Download = QByteArray (*)(TThermalObject&, PrinterFamily, const ObjectCall&);

// By object type code: the kinds that keep a graphic in printer memory.
constexpr std::array<Download, 11> kDownloads = {
    nullptr, nullptr, TrueTypeDownload, nullptr, PictureDownload, BarcodeDownload,
    nullptr, BarcodeDownload, nullptr,  nullptr, TrueTypeDownload,
};
static_assert(kDownloads[otTextTT] == TrueTypeDownload && kDownloads[otAdvancedTextTT] == TrueTypeDownload
              && kDownloads[otBitmapPicture] == PictureDownload && kDownloads[otBarCode] == BarcodeDownload
              && kDownloads[otAdvancedBarCode] == BarcodeDownload);

}  // namespace

QByteArray PcxDownload(int printerType, const QImage& image, const QByteArray& name, bool mirrored, double scaleY,
                       double scaleX)
{
    const QByteArray pcx = EncodePcx(WorkingBitmap(image, scaleY, scaleX));
    const qint64 size = pcx.size();
    TThermalPrinter::SetImageBytesSent(TThermalPrinter::ImageBytesSent() + size);
    switch (FamilyOf(printerType)) {
    case PrinterFamily::AstroMed:
        return dpl::Soh('D') + Sprintf("P%lld,%s", size, name.constData()) + "\r\n" + pcx;
    case PrinterFamily::Sato:
        return Sprintf("\033GP%.5lld,", size) + pcx;
    case PrinterFamily::Tsc:
        return "DOWNLOAD \"" + name + "\"," + QByteArray::number(size) + "," + pcx + "\r\n";
    case PrinterFamily::Epl:
        return "GK\"" + name + "\"\r\nGM\"" + name + "\"" + QByteArray::number(size) + "\r\n" + pcx + "\r\n";
    case PrinterFamily::Dpl:
        if (IsCitizen(printerType) || IsDatamax(printerType))
            return dpl::ImageLoad() + PcxModuleLetter(printerType, size) + (mirrored ? "p" : "P") + name + "\r" + pcx;
        return {};
    case PrinterFamily::Zpl:
    case PrinterFamily::Driver:
        return {};
    }
    return {};
}

QByteArray HexDownload(int printerType, const QImage& image, const QByteArray& name, double scaleY, double scaleX)
{
    const QImage work = WorkingBitmap(image, scaleY, scaleX);
    const QByteArray module = IsNewCitizen(printerType) || IsDatamax(printerType) ? "C" : "";
    return dpl::ImageLoad() + module + "F" + name + "\r\n" + DplHexImageRows(work) + "FFFF\r";
}

QByteArray StoreGraphic(PrinterFamily family, int printerType, const StoredGraphic& graphic)
{
    if (family == PrinterFamily::Zpl)
        return GrfDownloadCommand(graphic.image, graphic.name);
    if (graphic.hexRows)
        return HexDownload(printerType, graphic.image, graphic.name, graphic.scaleY, graphic.scaleX);
    return PcxDownload(printerType, graphic.image, graphic.name, graphic.mirrored, graphic.scaleY, graphic.scaleX);
}

StoredGraphic TrueTypeGraphic(TTextTT& text, PrinterFamily family, const ObjectCall& call)
{
    StoredGraphic g;
    text.GraphicName = text.MakeGraphicName(family, call.column, call.GraphicsNamePrefix());
    g.name = text.GraphicName;
    g.image = text.RenderForPrinter(family, call.direction);
    g.mirrored = text.Mirror;
    return g;
}

QByteArray GraphicDownload(PrinterFamily family, TThermalObject& object, const ObjectCall& call)
{
    const size_t type = object.Type;
    if (type >= kDownloads.size() || !kDownloads[type])
        return {};
    return kDownloads[type](object, family, call);
}
