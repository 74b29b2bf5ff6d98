#pragma once
// Barcodes a printer language has no command for go to the printer as
// graphics of the program's own drawing, stored and placed the way a
// TrueType text is.
#include "core/catalogue.h"
#include "printer/graphic_download.h"

#include <QByteArray>
#include <QString>

class TBarCode;
struct ObjectCall;

// The value the barcode prints in the call's column: a counter advances by
// its step per column, as its printer-side form would.
QString BarcodeColumnValue(const TBarCode& code, int column);

// The name the graphic of the call's column is stored under.
QByteArray BarcodeGraphicName(const TBarCode& code, PrinterFamily family, const ObjectCall& call);

// The barcode's box drawn at printer dots (whole dots per module), turned
// for the label's direction as `family` places graphics.
StoredGraphic BarcodeGraphic(const TBarCode& code, PrinterFamily family, const ObjectCall& call);
