#pragma once
// Storing a TrueType font in the printer's memory: a header naming the
// storage and the size, then the font file itself.
#include <QByteArray>

// Printers take fonts of at most this size; a larger file is cut.
constexpr qint64 kMaxFontBytes = 200000;

struct FontDownload {
    QByteArray header;  // sent in one write
    QByteArray font;
};

// `storage`: 0 printer memory ("A"), 1 flash card ("B"), 2 built-in flash ("D").
FontDownload MakeFontDownload(const QByteArray& file, int storage);
