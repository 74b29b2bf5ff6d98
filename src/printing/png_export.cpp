#include "printing/png_export.h"

#include "core/errors.h"
#include "core/input_file.h"
#include "core/ini_file.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/label_painter.h"
#include "printing/label_refresh.h"
#include "printing/parameter_apply.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// 8 pixels per millimetre at zoom 1.
constexpr double kPixelsPerInchAtZoom1 = 8 * 25.4;
// What one picture may take: a side a painter can address and a few hundred
// megabytes of pixels. A label of a few metres at a high resolution is
// refused rather than taking the machine's memory.
constexpr int kMaxPictureSide = 32767;
constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;

StartupResult Fail(const QString& message)
{
    return {kExitFailed, message};
}

// The label as its file holds it. The table it is bound to is not opened:
// the picture shows the label's own values, and a missing data file is
// nothing to warn about here.
std::unique_ptr<TLabel> ReadLabel(const QString& path, QString* error)
{
    QByteArray bytes;
    QString why;
    if (!QFileInfo::exists(path) || !ReadInputFile(path, kMaxLabelFileBytes, &bytes, &why)) {
        *error = QStringLiteral("label file not found or not readable: %1").arg(path);
        if (!why.isEmpty())
            *error += QStringLiteral(" (%1)").arg(why);
        return nullptr;
    }
    auto label = std::make_unique<TLabel>();
    try {
        if (IsXmlLabelPath(path))
            ReadLabelXml(*label, bytes, path, CreateObject, false);
        else
            ReadLabelRecord(*label, bytes, path, CreateObject, false);
    } catch (const TagoraError& e) {
        *error = QStringLiteral("cannot read label %1: %2").arg(path, e.text().simplified());
        return nullptr;
    }
    label->FileName = path;
    return label;
}

bool SameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

}  // namespace

double ZoomForDpi(int dpi)
{
    return dpi / kPixelsPerInchAtZoom1;
}

QImage LabelPicture(const TLabel& label, int dpi, QString* error)
{
    if (dpi <= 0)
        dpi = label.Dpi();
    const double zoom = ZoomForDpi(dpi);
    const QSize size = LabelPixelSize(label, zoom);
    if (size.isEmpty()) {
        *error = QStringLiteral("the label has no area at %1 dpi").arg(dpi);
        return {};
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || qint64(size.width()) * size.height() > kMaxPicturePixels) {
        *error = QStringLiteral("the picture would be %1 x %2 pixels; choose a lower --dpi")
                     .arg(size.width())
                     .arg(size.height());
        return {};
    }
    LabelPaintOptions options;
    options.hideInvisible = true;
    QImage image = RenderLabel(label, zoom, label.CurrentSide, options);
    if (image.isNull()) {
        *error = QStringLiteral("no memory for a picture of %1 x %2 pixels").arg(size.width()).arg(size.height());
        return {};
    }
    // Viewers and printers read the resolution from the file.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

StartupResult RunPngExport(const PngOptions& options)
{
    if (SameFile(options.label, options.output))
        return {kExitUsage, QStringLiteral("the picture would replace the label file %1").arg(options.label)};
    QString error;
    std::unique_ptr<TLabel> label = ReadLabel(options.label, &error);
    if (!label)
        return Fail(error);
    try {
        if (options.hasValues) {
            const ParameterContext context = ReadParameterContext(TIniFile::Program());
            const ParameterLine line(options.values, ParameterLayout::ParameterFile, context.syntax);
            AssignParameterValues(*label, line, context);
        }
        // What a print would show now: today's dates, and the objects that
        // take their value from others brought up to date.
        RefreshDates(*label);
        RecomputeDerived(*label);
    } catch (const TagoraError& e) {
        return Fail(e.text().simplified());
    }
    const QImage image = LabelPicture(*label, options.dpi, &error);
    if (image.isNull())
        return Fail(error);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return Fail(QStringLiteral("the picture could not be encoded as PNG"));
    if (!WriteFileAtomically(options.output, png, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(options.output, error));
    return {};
}
