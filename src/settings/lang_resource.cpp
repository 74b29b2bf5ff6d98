#include "settings/lang_resource.h"

#include <QFile>
#include <QtGlobal>
#include <array>
#include <pugixml.hpp>

// The resource collection is compiled into a static library; without an
// explicit reference the linker drops it and ":/napisy.xml" does not exist.
static void InitBuiltInResources()
{
    Q_INIT_RESOURCE(tagora);
}

namespace {

// Kind order of TBarcodes: position in this list is the kind number.
constexpr std::array<const char*, 18> kBarcodeKindKeys = {
    "str3of9",  "str2of5",     "str128",      "strEAN13",    "strEAN8",         "strUPCA",
    "strEAN2",  "strPDF417",   "strEAN128",   "str93",       "str2of5Sum",      "strEAN13Var",
    "str3Vudovev", "strEAN128Dadure", "strCodabar", "strITF14", "str2of5Rarez", "strDatamatrix"};

struct LangDocument {
    pugi::xml_document doc;
    bool loaded = false;
    // Taken right after every load, so callers holding on to them never see
    // texts of a document that has been replaced.
    QString none, component, warning, error, information;
    QStringList barcodeKinds;
};

LangDocument& Document()
{
    static LangDocument d;
    return d;
}

QString Lookup(const pugi::xml_document& doc, const QString& key)
{
    if (key.isEmpty())
        return QString();
    const QByteArray name = key.toUtf8();
    const pugi::xml_node entry = doc.document_element().child(name.constData());
    if (!entry)
        return QString();
    const pugi::xml_node value = entry.child("Value");
    if (!value)
        return QString();
    return QString::fromUtf8(value.text().get());
}

void Parse(const QByteArray& utf16le)
{
    LangDocument& d = Document();
    d.loaded = true;
    d.doc.reset();
    if (utf16le.isEmpty()
        || !d.doc.load_buffer(utf16le.constData(), size_t(utf16le.size()), pugi::parse_default,
                              pugi::encoding_utf16_le))
        d.doc.reset();  // a malformed resource leaves every text empty

    d.none = Lookup(d.doc, QStringLiteral("strNone"));
    d.component = Lookup(d.doc, QStringLiteral("strComponent"));
    d.warning = Lookup(d.doc, QStringLiteral("strWarning"));
    d.error = Lookup(d.doc, QStringLiteral("strError"));
    d.information = Lookup(d.doc, QStringLiteral("strInformation"));
    d.barcodeKinds.clear();
    for (const char* key : kBarcodeKindKeys)
        d.barcodeKinds << Lookup(d.doc, QString::fromLatin1(key));
}

LangDocument& LoadedDocument()
{
    LangDocument& d = Document();
    if (!d.loaded)
        LoadLangResource();
    return d;
}

}  // namespace

void LoadLangResource()
{
    InitBuiltInResources();
    LoadLangResourceFromFile(QStringLiteral(":/napisy.xml"));
}

void LoadLangResourceFromBytes(const QByteArray& utf16le)
{
    Parse(utf16le);
}

void LoadLangResourceFromFile(const QString& path)
{
    QFile f(path);
    Parse(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}

QString GetLangText(const QString& key)
{
    if (key.isEmpty())
        return QString();
    return Lookup(LoadedDocument().doc, key);
}

QString NoneText() { return LoadedDocument().none; }
QString ComponentText() { return LoadedDocument().component; }
QString WarningCaption() { return LoadedDocument().warning; }
QString ErrorCaption() { return LoadedDocument().error; }
QString InformationCaption() { return LoadedDocument().information; }
const QStringList& BarcodeKindNames() { return LoadedDocument().barcodeKinds; }
