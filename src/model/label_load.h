#pragma once
// The steps every label reader shares once the header is known: database,
// printer and port, and the finishing touches after the objects.
#include "model/label_file.h"

#include <QString>
#include <cstdint>

class BinaryReader;
class TLabel;
class TThermalObject;

enum class LabelSource { Record, RecordV0, Xml };

struct LabelLoadContext {
    LabelSource source = LabelSource::Record;
    QString path;
    int version = 132;          // round(file version × 100)
    bool hasPortNumber = false;  // the file stored a port number
    int32_t portNumber = 0;
    bool openDatabase = true;
};

// After the header: open the database, choose printer model and port, take
// the weighing labels number.
void ApplyLoadedHeader(TLabel& label, const LabelLoadContext& context);
// After the objects: resolution class, attribute command, object ids,
// document state.
void FinishLoadedLabel(TLabel& label);

// Speed characters of old files. Returns false for a character that means
// nothing (the speed then stays as it was).
bool OldSpeedCharacter(int character, bool version1, int printerType, uint8_t* speed);

// The most objects a label file may hold. A real label has tens of them; a
// damaged or hostile file of zeros reads as one tiny object every few bytes
// and would otherwise take memory out of all proportion to its size. A file
// with more is refused as a whole.
constexpr int kMaxLabelObjects = 10000;
// Throws TagoraError when a label already holds kMaxLabelObjects objects.
void CheckRoomForObject(const TLabel& label);

// Unattended runs take a label whole or not at all: with strict reading on,
// an object list that breaks off or names an unknown kind is an error
// (TagoraError) instead of a warning after which the rest is dropped. The
// designer leaves it off and opens what it can.
void SetStrictLabelReading(bool strict);
bool StrictLabelReading();

// The object list of the record formats: a type code and the object's
// record, until the end of the data. An unknown type code or a record that
// breaks off ends the list with a message; the objects read so far stay
// (the broken one with the fields it got).
void ReadRecordObjects(TLabel& label, BinaryReader& in, const QString& path, const ObjectCreator& create,
                       const std::function<void(TThermalObject&, BinaryReader&)>& read);
// Message for a type code no kind answers to.
void ReportUnknownObjectType(int typeCode, const QString& path);
