#pragma once
// The ZPL GRF picture download ("~DG").
#include <QByteArray>
#include <QImage>

// Rows from the top, ceil(width / 8) bytes each as upper-case hexadecimal
// digits, bit 1 = a pixel that is exactly black. No line ends.
QByteArray GrfImageData(const QImage& bitmap);

// The whole download: "~DG" name "," total bytes "," bytes per row ","
// followed by the picture data.
QByteArray GrfDownloadCommand(const QImage& bitmap, const QByteArray& name);
