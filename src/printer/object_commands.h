#pragma once
// What a label object prints, as bytes in a printer language. The object
// kinds hold the data and form the values; the languages (one file each)
// turn them into commands; only a composer sends the bytes.
#include "core/catalogue.h"

#include <QByteArray>

class TThermalObject;
struct ObjectCall;

// The object's commands for one label copy (one column of a job) in the
// language of `family`; empty where the kind prints nothing in it (and for
// the driver models, which draw instead). The call may update what the jobs
// rely on: the object's Sent flag, a counter's pad character, a refreshed
// date, the name its graphic was stored under.
QByteArray ObjectCommands(PrinterFamily family, TThermalObject& object, const ObjectCall& call);

// The graphics pre-pass of a job: the bytes that store the object's graphic
// in printer memory for `call.column` (TrueType texts for every column,
// pictures with the first column only); empty for the other kinds.
QByteArray GraphicDownload(PrinterFamily family, TThermalObject& object, const ObjectCall& call);
