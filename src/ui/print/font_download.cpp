#include "ui/print/font_download.h"

#include <algorithm>

namespace {

constexpr char kStorageLetters[] = {'A', 'B', 'D'};

}  // namespace

FontDownload MakeFontDownload(const QByteArray& file, int storage)
{
    FontDownload d;
    d.font = file.left(kMaxFontBytes);
    d.header = QByteArray("\x02i") + kStorageLetters[std::clamp(storage, 0, 2)] + "T99Arial\r"
               + QByteArray::number(d.font.size(), 16).toUpper().rightJustified(8, '0');
    return d;
}
