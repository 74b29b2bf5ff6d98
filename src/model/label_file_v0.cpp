// The record format of the first program version: 2-byte numbers, sizes in
// whole millimetres, no database or printer settings. Imported, never written.
#include "model/label_file.h"

#include "model/binary_stream.h"
#include "model/label.h"
#include "model/label_load.h"

void ReadLabelV0(TLabel& label, const QByteArray& bytes, const QString& path, const ObjectCreator& create,
                 bool openDatabase)
{
    BinaryReader in(bytes);
    label.Modified = false;
    LabelLoadContext context;
    context.source = LabelSource::RecordV0;
    context.path = path;
    context.openDatabase = openDatabase;
    context.version = 0;

    label.DPI = in.byte();
    label.WidthMM = in.int16() * 10;
    label.HeightMM = in.int16() * 10;
    label.Zoom = in.float64();
    label.HeadHeat = in.int16();
    OldSpeedCharacter(in.byte(), false, 0, &label.PrintSpeed);
    label.NoOfCopies = in.int16();
    label.PaperKind = in.byte();
    in.int16();  // never used
    label.OffsetY = in.int16();
    label.PaintMode = in.byte();
    label.Columns = in.int16();
    label.Printer = label.DPI == 1 ? 1 : 0;

    ApplyLoadedHeader(label, context);
    ReadRecordObjects(label, in, path, create, [](TThermalObject& o, BinaryReader& r) { o.ReadOldBinary(r); });
    FinishLoadedLabel(label);
}
