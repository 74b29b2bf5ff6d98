#pragma once
// Shared pieces of the label file tests: an object maker that uses the real
// kinds where they exist and the bare test kind elsewhere, and labels with
// every property set away from its default.
#include "base_test_object.h"

#include "model/binary_stream.h"
#include "model/label_file.h"
#include "model/object_factory.h"


#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

inline std::unique_ptr<TThermalObject> TestCreate(int type, TLabel* label)
{
    if (std::unique_ptr<TThermalObject> real = CreateObject(type, label))
        return real;
    if (type < 0 || type == 8 || type > 10)
        return nullptr;
    return std::make_unique<TestObject>(label, uint8_t(type));
}

// The type codes of every object kind.
inline const int kAllTypeCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};

inline void FillLabelProperties(TLabel& l)
{
    l.DPI = 2;  // the class of model 14; loading sets it from the model
    l.WidthMM = 812;
    l.HeightMM = 333;
    l.Zoom = 2.0;
    l.HeadHeat = 21;
    l.PrintSpeed = 5;
    l.NoOfCopies = 4;
    l.PaperKind = 2;
    l.CutterOffset = 55;
    l.OffsetY = 101;
    l.PaintMode = 1;
    l.Columns = 3;
    l.ColumnGap = 25;
    l.ColumnYShift = -7;
    l.PrintDirection = 2;
    l.FullDatabaseName = "";
    l.ADOConnectionString = "Provider=X;Data Source=y";
    l.AccessTableName = QString::fromUtf8("Arkusz1$ żółw");
    l.QuantityFromDatabase = true;
    l.QuantityField = "ILOSC";
    l.ColumnNamesInFirstRow = false;
    l.Printer = 14;  // 300 dpi
    l.Port.Name = "COM3:";
    l.Port.Number = 3;
    l.ReadOnly = true;
    l.Weighing.Weighing = true;
    l.Weighing.ScalesPort = 2;
    l.Weighing.WeightToFile = true;
    l.Weighing.FilenameAuto = false;
    l.Weighing.WeightFilename = "/tmp/wagi.dat";
    l.Weighing.CheckThresholds = true;
    l.Weighing.UpperThreshold = 12.5;
    l.Weighing.LowerThreshold = 0.25;
    l.Weighing.PrintAfterCheck = false;
    l.HPixelSize = 2;
    l.VPixelSize = 2;
    l.Native = true;
    l.SaveToLog.Active = true;
    l.SaveToLog.UseGlobalFilename = true;
    l.SaveToLog.Filename = "log.txt";
    l.SaveToLog.AutoFilename = true;
    l.SaveToLog.FilenameFormat = "yyyymmdd";
    l.SaveToLog.DividingChar = "|";
    l.SaveToLog.DelimitingChar = "\"";
    l.SaveToLog.Elements = {{3, "%s"}, {0, "x"}};
}

// One object of every kind, with common fields set.
inline void AddEveryKind(TLabel& l)
{
    int n = 0;
    for (int code : kAllTypeCodes) {
        TThermalObject* o = l.Add(TestCreate(code, &l));
        o->ID = n;
        o->ObjectName = QStringLiteral("Obiekt %1").arg(n);
        o->SetBoundsMM(10 * n, 5 * n, 100 + n, 40 + n);
        // rectangles and lines have no orientation or field in XML files
        const bool frame = code == otRectangle || code == otLine;
        o->Orientation = frame ? 1 : uint8_t(1 + n % 4);
        o->Field = frame ? QString() : QStringLiteral("POLE%1").arg(n);
        o->Side = n % 2 ? sBack : sFront;
        o->Blocked = n % 3 == 0;
        ++n;
    }
}

inline void ExpectSameLabelProperties(const TLabel& a, const TLabel& b)
{
    EXPECT_EQ(a.WidthMM, b.WidthMM);
    EXPECT_EQ(a.HeightMM, b.HeightMM);
    EXPECT_DOUBLE_EQ(a.Zoom, b.Zoom);
    EXPECT_EQ(a.HeadHeat, b.HeadHeat);
    EXPECT_EQ(a.PrintSpeed, b.PrintSpeed);
    EXPECT_EQ(a.NoOfCopies, b.NoOfCopies);
    EXPECT_EQ(a.PaperKind, b.PaperKind);
    EXPECT_EQ(a.CutterOffset, b.CutterOffset);
    EXPECT_EQ(a.OffsetY, b.OffsetY);
    EXPECT_EQ(a.PaintMode, b.PaintMode);
    EXPECT_EQ(a.Columns, b.Columns);
    EXPECT_EQ(a.ColumnGap, b.ColumnGap);
    EXPECT_EQ(a.ColumnYShift, b.ColumnYShift);
    EXPECT_EQ(a.PrintDirection, b.PrintDirection);
    EXPECT_EQ(a.FullDatabaseName, b.FullDatabaseName);
    EXPECT_EQ(a.FoxPro, b.FoxPro);
    EXPECT_EQ(a.ADOConnectionString, b.ADOConnectionString);
    EXPECT_EQ(a.AccessTableName, b.AccessTableName);
    EXPECT_EQ(a.QuantityFromDatabase, b.QuantityFromDatabase);
    EXPECT_EQ(a.QuantityField, b.QuantityField);
    EXPECT_EQ(a.ColumnNamesInFirstRow, b.ColumnNamesInFirstRow);
    EXPECT_EQ(a.Printer, b.Printer);
    EXPECT_EQ(a.Port.Name, b.Port.Name);
    EXPECT_EQ(a.ReadOnly, b.ReadOnly);
    EXPECT_EQ(a.Weighing.Weighing, b.Weighing.Weighing);
    EXPECT_EQ(a.Weighing.ScalesPort, b.Weighing.ScalesPort);
    EXPECT_EQ(a.Weighing.WeightToFile, b.Weighing.WeightToFile);
    EXPECT_EQ(a.Weighing.FilenameAuto, b.Weighing.FilenameAuto);
    EXPECT_EQ(a.Weighing.WeightFilename, b.Weighing.WeightFilename);
    EXPECT_EQ(a.Weighing.CheckThresholds, b.Weighing.CheckThresholds);
    EXPECT_DOUBLE_EQ(a.Weighing.UpperThreshold, b.Weighing.UpperThreshold);
    EXPECT_DOUBLE_EQ(a.Weighing.LowerThreshold, b.Weighing.LowerThreshold);
    EXPECT_EQ(a.Weighing.PrintAfterCheck, b.Weighing.PrintAfterCheck);
    EXPECT_EQ(a.HPixelSize, b.HPixelSize);
    EXPECT_EQ(a.VPixelSize, b.VPixelSize);
    EXPECT_EQ(a.Native, b.Native);
    EXPECT_EQ(a.SaveToLog.Active, b.SaveToLog.Active);
    EXPECT_EQ(a.SaveToLog.UseGlobalFilename, b.SaveToLog.UseGlobalFilename);
    EXPECT_EQ(a.SaveToLog.Filename, b.SaveToLog.Filename);
    EXPECT_EQ(a.SaveToLog.AutoFilename, b.SaveToLog.AutoFilename);
    EXPECT_EQ(a.SaveToLog.FilenameFormat, b.SaveToLog.FilenameFormat);
    EXPECT_EQ(a.SaveToLog.DividingChar, b.SaveToLog.DividingChar);
    EXPECT_EQ(a.SaveToLog.DelimitingChar, b.SaveToLog.DelimitingChar);
    ASSERT_EQ(a.SaveToLog.Elements.size(), b.SaveToLog.Elements.size());
    for (size_t i = 0; i < a.SaveToLog.Elements.size(); ++i) {
        EXPECT_EQ(a.SaveToLog.Elements[i].ID, b.SaveToLog.Elements[i].ID);
        EXPECT_EQ(a.SaveToLog.Elements[i].Format, b.SaveToLog.Elements[i].Format);
    }
}

// Every field an object keeps in a file, compared through both layouts.
inline void ExpectSameObjects(const TLabel& a, const TLabel& b)
{
    ASSERT_EQ(a.Objects().size(), b.Objects().size());
    for (size_t i = 0; i < a.Objects().size(); ++i) {
        const TThermalObject& x = *a.Objects()[i];
        const TThermalObject& y = *b.Objects()[i];
        EXPECT_EQ(x.Type, y.Type);
        BinaryWriter bx, by;
        x.WriteBinary(bx, 132);
        y.WriteBinary(by, 132);
        EXPECT_EQ(bx.data(), by.data()) << "object " << i << " type " << int(x.Type);
        pugi::xml_document dx, dy;
        pugi::xml_node ex = dx.append_child("Component"), ey = dy.append_child("Component");
        x.WriteXml(ex);
        y.WriteXml(ey);
        std::ostringstream sx, sy;
        dx.save(sx);
        dy.save(sy);
        EXPECT_EQ(sx.str(), sy.str()) << "object " << i << " type " << int(x.Type);
        EXPECT_EQ(x.ObjectName, y.ObjectName);
        EXPECT_EQ(x.LeftMM, y.LeftMM);
        EXPECT_EQ(x.Side, y.Side);
    }
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
