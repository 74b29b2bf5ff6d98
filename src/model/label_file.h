#pragma once
// The three layouts of a label file: the record format (version 1, the
// program's own), its version-0 predecessor (import only) and XML. Readers
// fill a fresh TLabel; writers return the complete file contents so that
// nothing touches the disk until every byte is known.
#include "model/object_factory.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class TLabel;
class TThermalObject;

// Makes the object for a type code (null: no such kind). The readers take
// it as a parameter so tests can feed kinds of their own.
using ObjectCreator = std::function<std::unique_ptr<TThermalObject>(int typeCode, TLabel* label)>;

// The version every label is written with.
constexpr double kLabelVersion = 1.32;
// The version attribute of the XML root.
inline constexpr const char* kXmlFormatVersion = "2.97";

// `path` is where the bytes came from: the database may sit in the label's
// folder. A header that cannot be read throws TagoraError; an object list
// that breaks off keeps the objects read so far and is reported.
// `openDatabase` false leaves the label's table closed (checking files
// without touching the data they name).
void ReadLabelRecord(TLabel& label, const QByteArray& bytes, const QString& path,
                     const ObjectCreator& create = CreateObject, bool openDatabase = true);
void ReadLabelV0(TLabel& label, const QByteArray& bytes, const QString& path,
                 const ObjectCreator& create = CreateObject, bool openDatabase = true);
void ReadLabelXml(TLabel& label, const QByteArray& bytes, const QString& path,
                  const ObjectCreator& create = CreateObject, bool openDatabase = true);

QByteArray WriteLabelRecord(const TLabel& label);
// Encoded as the program setting XMLEncoding says (default windows-1250).
QByteArray WriteLabelXml(const TLabel& label);

// True for a path whose name ends in ".XML" (any case).
bool IsXmlLabelPath(const QString& path);

// New stored values of objects, by position in label order.
using StoredValues = std::map<size_t, QString>;
// The label file `bytes` (read from `path`, XML for ".XML" names) with the
// stored values of the given objects in place of the old ones, each written
// the way the file's own version stores it, and not one other byte changed:
// what a print keeps in the file it printed from. Throws TagoraError when
// an object or its value is not where the program reads it.
QByteArray ReplaceStoredValues(const QByteArray& bytes, const QString& path, const StoredValues& values);
QByteArray ReplaceStoredValuesRecord(const QByteArray& bytes, const QString& path, const StoredValues& values);
QByteArray ReplaceStoredValuesXml(const QByteArray& bytes, const QString& path, const StoredValues& values);
