#pragma once
// Label objects on the clipboard: a MIME type of the program's own holding
// the objects' XML records, so that a copy travels between the windows of
// one run (and between runs) without going through a file.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QMimeData;
class TLabel;
class TThermalObject;

inline constexpr const char* kObjectsMimeType = "application/x-tagora-objects";

// The XML of copies of the objects (the objects themselves stay untouched:
// writing a record clears an object's modified flag).
QByteArray ObjectsToXml(const std::vector<const TThermalObject*>& objects);
// The objects of such XML, each attached to `label` but not in it; kinds
// this build does not know are left out. Empty for bytes that do not parse.
std::vector<std::unique_ptr<TThermalObject>> ObjectsFromXml(const QByteArray& xml, TLabel& label);

bool ClipboardHasObjects();
// Objects or a picture: what a paste can take.
bool ClipboardCanPaste();
void PutObjectsOnClipboard(const std::vector<const TThermalObject*>& objects);
std::vector<std::unique_ptr<TThermalObject>> TakeObjectsFromClipboard(TLabel& label);
