#pragma once
// Graphics in printer memory: one routine builds the download of a TrueType
// text's rendering and of a picture alike (and the Sato printers' inline
// form); the language files place them by name.
#include "core/catalogue.h"

#include <QByteArray>
#include <QImage>

class TBitmapPicture;
class TTextTT;
struct ObjectCall;

// A graphic ready to be stored: a 1-bit image and how it is stretched to
// printer dots.
struct StoredGraphic {
    QImage image;
    QByteArray name;  // in printer memory
    double scaleX = 1.0, scaleY = 1.0;
    // The object's Mirror: only the DPL header can ask the printer to mirror.
    bool mirrored = false;
    // The DPL 7-bit hexadecimal image instead of PCX.
    bool hexRows = false;
};

// The download for a printer of `printerType` speaking `family`: GRF for ZPL
// (the image comes at printer size), the hexadecimal rows when asked, PCX
// otherwise.
QByteArray StoreGraphic(PrinterFamily family, int printerType, const StoredGraphic& graphic);

// The PCX download with the header of the family of `printerType`: empty
// for ZPL, the driver models and the DPL models without graphics memory.
// The encoded size counts towards TThermalPrinter::ImageBytesSent, which
// also picks the memory module of printer type 1.
QByteArray PcxDownload(int printerType, const QImage& image, const QByteArray& name, bool mirrored, double scaleY,
                       double scaleX);
// The DPL hexadecimal download, framed by the image-load command and the
// "FFFF\r" terminator.
QByteArray HexDownload(int printerType, const QImage& image, const QByteArray& name, double scaleY, double scaleX);

// A TrueType text rendered for the column and direction of the call; the
// text keeps the name in GraphicName.
StoredGraphic TrueTypeGraphic(TTextTT& text, PrinterFamily family, const ObjectCall& call);
