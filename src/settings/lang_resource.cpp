#include "settings/lang_resource.h"

#include <QFile>
#include <pugixml.hpp>

namespace {

struct LangDocument {
    pugi::xml_document doc;
    bool loaded = false;
};

LangDocument& Document()
{
    static LangDocument d;
    return d;
}

}  // namespace

void LoadLangResource()
{
    LangDocument& d = Document();
    d.loaded = true;
    d.doc.reset();
    QFile f(QStringLiteral(":/napisy.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return;  // a missing resource leaves every text empty
    const QByteArray bytes = f.readAll();
    if (!d.doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf16_le))
        d.doc.reset();
}

QString GetLangText(const QString& key)
{
    if (key.isEmpty())
        return QString();
    LangDocument& d = Document();
    if (!d.loaded)
        LoadLangResource();
    const QByteArray name = key.toUtf8();
    pugi::xml_node entry = d.doc.document_element().child(name.constData());
    if (!entry)
        return QString();
    pugi::xml_node value = entry.child("Value");
    if (!value)
        return QString();
    return QString::fromUtf8(value.text().get());
}

QString NoneText()
{
    static const QString t = GetLangText(QStringLiteral("strNone"));
    return t;
}

QString ComponentText()
{
    static const QString t = GetLangText(QStringLiteral("strComponent"));
    return t;
}

QString WarningCaption()
{
    static const QString t = GetLangText(QStringLiteral("strWarning"));
    return t;
}

QString ErrorCaption()
{
    static const QString t = GetLangText(QStringLiteral("strError"));
    return t;
}

QString InformationCaption()
{
    static const QString t = GetLangText(QStringLiteral("strInformation"));
    return t;
}

const QStringList& BarcodeKindNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const char* key : {"str3of9", "str2of5", "str128", "strEAN13", "strEAN8", "strUPCA", "strEAN2",
                                "strPDF417", "strEAN128", "str93", "str2of5Sum", "strEAN13Var", "str3Vudovev",
                                "strEAN128Dadure", "strCodabar", "strITF14", "str2of5Rarez", "strDatamatrix"})
            n << GetLangText(QString::fromLatin1(key));
        return n;
    }();
    return names;
}
