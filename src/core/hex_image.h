#pragma once
// The DPL 7-bit hexadecimal picture (image format "F").
#include <QByteArray>
#include <QImage>

// The picture's records, bottom row first: "80", the byte count of a row as
// two hexadecimal digits, then the row's bytes in hexadecimal (bit 1 = a
// pixel that is not pure white). No line ends; the caller frames them with
// the image-load command and the "FFFF\r" terminator.
QByteArray DplHexImageRows(const QImage& bitmap);
