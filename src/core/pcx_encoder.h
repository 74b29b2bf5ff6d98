#pragma once
// 1-bit PCX, the picture format the DPL, Astro-Med, Sato, TSC and EPL
// families store pictures in.
#include <QByteArray>
#include <QImage>

// Bytes of one encoded row as this encoder writes them: one more than the
// packed pixels need, and one more again when the width fills its last byte.
// Printers of these families take the header's count as it stands.
int PcxBytesPerLine(int width);

// The complete PCX file of the bitmap: the 128-byte header, then every row
// from the top, run-length encoded. Bit 1 is a pixel that is exactly white.
QByteArray EncodePcx(const QImage& bitmap);
