#pragma once
// `tagora --png`: a picture of a label drawn by the same routine as the
// designer's editing surface, written as a PNG file without any display.
#include "printing/command_line.h"
#include "printing/startup.h"

#include <QImage>
#include <QString>

class TLabel;

// The designer draws 8 pixels per millimetre at zoom 1; this is the zoom
// that gives `dpi` pixels per inch.
double ZoomForDpi(int dpi);

// The picture of the label's current side at `dpi` (0: its printer model's
// resolution, so one pixel is one printed dot), leaving out what does not
// print. A null image with the reason in `error` when the label has no area
// or the picture would be too large to hold.
QImage LabelPicture(const TLabel& label, int dpi, QString* error);

// Runs `--png LABEL OUT.png [--dpi N] [--values 'LINE']` to its end: the
// label is read (its table is not opened), the values applied, the picture
// encoded and only then put in place of OUT.png. Exit codes as in
// command_line.h; the message is the one line for stderr.
StartupResult RunPngExport(const PngOptions& options);
