#pragma once
// The language resource: every caption and most messages, looked up by key.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Parses the built-in resource (resources/napisy.xml). Called once at start;
// GetLangText loads it on first use when nobody did.
void LoadLangResource();
// Replaces the document with one parsed from `utf16le` (the resource's own
// encoding) or from the file at `path`. Bytes that do not parse, and a file
// that cannot be read, leave the document empty: every lookup then yields the
// empty string. For a resource shipped beside the program, and for tests.
void LoadLangResourceFromBytes(const QByteArray& utf16le);
void LoadLangResourceFromFile(const QString& path);
// The text of the entry named `key` (exact, case-sensitive); empty for an
// empty or unknown key, never an error.
QString GetLangText(const QString& key);

// Texts cached at start, and the 18 barcode kind names in kind order.
QString NoneText();        // strNone
QString ComponentText();   // strComponent
QString WarningCaption();  // strWarning
QString ErrorCaption();    // strError
QString InformationCaption();  // strInformation
const QStringList& BarcodeKindNames();
