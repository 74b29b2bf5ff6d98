// The record format, version 1: the label header, then type code + object
// record until the end of the file. Fields added over the years are read
// only from files new enough to have them.
#include "model/label_file.h"

#include "core/errors.h"
#include "model/database_binding.h"
#include "core/ini_file.h"
#include "core/rounding.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/label_load.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kWriterVersion = 132;

// The versions of the record format: 1.00 up to the writer's own.
constexpr int kFirstVersion = 100;

// round(version × 100), refusing what no label file holds: the first bytes
// of any other file (a version-0 label included) would otherwise steer the
// reading through fields that are not there.
int VersionCode(double version)
{
    const int v = std::isfinite(version) && version >= 0.0 && version <= 100.0 ? RoundHalfEven(version * 100.0) : -1;
    if (v < kFirstVersion || v > kWriterVersion)
        throw TagoraError(QStringLiteral("To nie jest plik etykiety (brak numeru wersji od 1,00 do 1,32 na "
                                         "początku pliku; etykiety z pierwszej wersji programu się importuje)."));
    return v;
}

struct ValueSpans {
    int version = 0;
    std::vector<ValueSpan> objects;  // in label order
};

void ReadRecord(TLabel& label, const QByteArray& bytes, const QString& path, const ObjectCreator& create,
                bool openDatabase, ValueSpans* spans);

}  // namespace

void ReadLabelRecord(TLabel& label, const QByteArray& bytes, const QString& path, const ObjectCreator& create,
                     bool openDatabase)
{
    ReadRecord(label, bytes, path, create, openDatabase, nullptr);
}

QByteArray ReplaceStoredValuesRecord(const QByteArray& bytes, const QString& path, const StoredValues& values)
{
    TLabel label;
    ValueSpans spans;
    ReadRecord(label, bytes, path, CreateObject, false, &spans);
    QByteArray out = bytes;
    // From the end, so that the places still to change stay where they were.
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        const size_t i = it->first;
        const ValueSpan at = i < spans.objects.size() ? spans.objects[i] : ValueSpan();
        if (!at.found())
            throw TagoraError(QStringLiteral("Plik %1 nie ma wartości obiektu nr %2.").arg(path).arg(i + 1));
        TThermalObject& object = *label.Objects()[i];
        object.SetText(it->second);
        BinaryWriter w;
        object.WriteBinary(w, spans.version);
        if (!w.hasValue())
            throw TagoraError(QStringLiteral("Plik %1 nie ma wartości obiektu nr %2.").arg(path).arg(i + 1));
        out.replace(at.from, at.to - at.from, w.value());
    }
    return out;
}

namespace {

void ReadRecord(TLabel& label, const QByteArray& bytes, const QString& path, const ObjectCreator& create,
                bool openDatabase, ValueSpans* spans)
{
    BinaryReader in(bytes);
    label.Modified = false;
    LabelLoadContext context;
    context.source = LabelSource::Record;
    context.path = path;
    context.openDatabase = openDatabase;
    const int v = VersionCode(in.float64());
    context.version = v;
    if (spans)
        spans->version = v;

    label.DPI = in.byte();
    // Whole millimetres before 1.10.
    const int factor = v < 110 ? 10 : 1;
    label.WidthMM = TThermalObject::ClampGeometry(int64_t(in.int32()) * factor);
    label.HeightMM = TThermalObject::ClampGeometry(int64_t(in.int32()) * factor);
    label.Zoom = in.float64();
    label.HeadHeat = in.int32();
    int speedCharacter = -1;
    if (v >= 128)
        label.PrintSpeed = in.byte();
    else
        speedCharacter = in.int32();
    label.NoOfCopies = in.int32();
    label.PaperKind = in.byte();
    label.CutterOffset = in.int32();
    if (label.CutterOffset == 0)
        label.CutterOffset = 127;
    label.OffsetY = in.int32();
    label.PaintMode = in.byte();
    label.Columns = in.int32();
    if (v > 100) {
        label.ColumnGap = in.int32();
        label.ColumnYShift = in.int32();
        label.PrintDirection = uint8_t(in.int32());
    }
    if (v > 103)
        ApplyStoredDatabaseName(label, in.string());
    if (v > 129)
        label.ADOConnectionString = in.string();
    if (v > 110)
        label.AccessTableName = in.string();
    if (v > 104) {
        label.QuantityFromDatabase = in.boolean();
        label.QuantityField = in.string();
    }
    if (v > 124)
        label.ColumnNamesInFirstRow = in.boolean();
    if (v >= 106)
        label.Printer = in.byte();
    else
        label.Printer = label.DPI == 1 ? 1 : 0;
    if (speedCharacter >= 0)
        OldSpeedCharacter(speedCharacter, true, label.Printer, &label.PrintSpeed);
    if (v > 111) {
        context.hasPortNumber = true;
        context.portNumber = in.int32();
    }
    label.Port.Name = v >= 126 ? in.string() : QString();
    if (v > 112) {
        label.ReadOnly = in.boolean();
        TWeighingSettings& w = label.Weighing;
        w.Weighing = in.boolean();
        w.ScalesPort = in.int32();
        w.WeightToFile = in.boolean();
        w.FilenameAuto = in.boolean();
        w.WeightFilename = in.string();
        w.CheckThresholds = in.boolean();
        w.UpperThreshold = in.float64();
        w.LowerThreshold = in.float64();
        w.PrintAfterCheck = in.boolean();
    }
    if (v >= 115) {
        label.HPixelSize = in.int32();
        label.VPixelSize = in.int32();
    } else {
        const TIniFile ini = TIniFile::Program();
        label.HPixelSize = ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("HPixelSize"), 1);
        label.VPixelSize = ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("VPixelSize"), 1);
    }
    if (v > 117)
        label.Native = in.boolean();
    if (v > 126) {
        TPrintLogSettings& log = label.SaveToLog;
        log.Active = in.boolean();
        log.UseGlobalFilename = in.boolean();
        log.Filename = in.string();
        log.AutoFilename = in.boolean();
        log.FilenameFormat = in.string();
        log.DividingChar = in.string();
        log.DelimitingChar = in.string();
        const int32_t n = in.count(8);  // ID and the length of Format
        log.Elements.clear();
        for (int32_t i = 0; i < n; ++i) {
            TLogElement e;
            e.ID = in.int32();
            e.Format = in.string();
            log.Elements.push_back(e);
        }
    }

    ApplyLoadedHeader(label, context);
    ReadRecordObjects(label, in, path, create, [v, spans](TThermalObject& o, BinaryReader& r) {
        o.ReadBinary(r, v);
        if (spans)
            spans->objects.push_back(r.takeValue());
    });
    FinishLoadedLabel(label);
}

}  // namespace

QByteArray WriteLabelRecord(const TLabel& label)
{
    BinaryWriter out;
    out.float64(kLabelVersion);
    out.byte(label.DPI);
    out.int32(label.WidthMM);
    out.int32(label.HeightMM);
    out.float64(label.Zoom);
    out.int32(label.HeadHeat);
    out.byte(label.PrintSpeed);
    out.int32(label.NoOfCopies);
    out.byte(label.PaperKind);
    out.int32(label.CutterOffset);
    out.int32(label.OffsetY);
    out.byte(label.PaintMode);
    out.int32(label.Columns);
    out.int32(label.ColumnGap);
    out.int32(label.ColumnYShift);
    out.int32(label.PrintDirection);
    out.string(StoredDatabaseName(label));
    out.string(label.ADOConnectionString);
    out.string(label.AccessTableName);
    out.boolean(label.QuantityFromDatabase);
    out.string(label.QuantityField);
    out.boolean(label.ColumnNamesInFirstRow);
    out.byte(label.Printer);
    out.int32(label.Port.Number);
    out.string(label.Port.Name);
    out.boolean(label.ReadOnly);
    const TWeighingSettings& w = label.Weighing;
    out.boolean(w.Weighing);
    out.int32(w.ScalesPort);
    out.boolean(w.WeightToFile);
    out.boolean(w.FilenameAuto);
    out.string(w.WeightFilename);
    out.boolean(w.CheckThresholds);
    out.float64(w.UpperThreshold);
    out.float64(w.LowerThreshold);
    out.boolean(w.PrintAfterCheck);
    out.int32(label.HPixelSize);
    out.int32(label.VPixelSize);
    out.boolean(label.Native);
    const TPrintLogSettings& log = label.SaveToLog;
    out.boolean(log.Active);
    out.boolean(log.UseGlobalFilename);
    out.string(log.Filename);
    out.boolean(log.AutoFilename);
    out.string(log.FilenameFormat);
    out.string(log.DividingChar);
    out.string(log.DelimitingChar);
    out.int32(int32_t(log.Elements.size()));
    for (const TLogElement& e : log.Elements) {
        out.int32(e.ID);
        out.string(e.Format);
    }
    for (const auto& o : label.Objects()) {
        out.byte(o->Type);
        o->WriteBinary(out, kWriterVersion);
    }
    return out.data();
}
