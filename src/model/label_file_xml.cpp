// The XML label file: root "nvxLABEL", one child per label property, the
// print-log group and the objects. Elements are found by name, so a file
// with them in another order, or without some, still reads.
#include "model/label_file.h"

#include "core/errors.h"
#include "model/database_binding.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "model/label.h"
#include "model/thermal_object.h"
#include "model/label_load.h"
#include "model/xml_values.h"
#include "settings/lang_resource.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <pugixml.hpp>
#include <algorithm>
#include <cmath>
#include <sstream>

using namespace xmlv;

namespace {

QString XmlEncodingSetting()
{
    const QString name = TIniFile::Program().ReadString(QStringLiteral("Settings"), QStringLiteral("XMLEncoding"),
                                                        QStringLiteral("windows-1250"));
    return name.trimmed().isEmpty() ? QStringLiteral("windows-1250") : name.trimmed();
}

bool IsUtf8Name(const QString& name)
{
    return name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Text in a single-byte code page; characters the page lacks become
// character references, which every XML reader understands.
QByteArray EncodeXmlText(const QString& text, const QString& encoding)
{
    QStringEncoder encoder(encoding.toLatin1().constData());
    QStringDecoder decoder(encoding.toLatin1().constData());
    const QByteArray whole = encoder.encode(text);
    if (!encoder.hasError() && QString(decoder.decode(whole)) == text)
        return whole;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        i += one.size();
        QStringEncoder e(encoding.toLatin1().constData());
        QStringDecoder d(encoding.toLatin1().constData());
        const QByteArray bytes = e.encode(one);
        if (!e.hasError() && QString(d.decode(bytes)) == one)
            out += bytes;
        else
            out += "&#" + QByteArray::number(one.toUcs4().value(0)) + ';';
    }
    return out;
}

// The encoding named in the XML declaration, if any.
QString DeclaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QRegularExpressionMatch m = decl.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = d.decode(bytes);  // the decoding runs on conversion
    return !d.hasError();
}

// pugixml reads UTF-8 and UTF-16/32; a file in a single-byte page is turned
// into UTF-8 first. Files saved as UTF-8 under the default declaration (a
// text editor's doing) are recognised by their byte sequences.
QByteArray ToParsableUtf8(const QByteArray& bytes, bool* convertible)
{
    *convertible = true;
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return bytes;
    const QString declared = DeclaredEncoding(bytes);
    if (declared.isEmpty() || IsUtf8Name(declared) || declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive))
        return bytes;
    if (IsValidUtf8(bytes))
        return bytes;
    QStringDecoder decoder(declared.toLatin1().constData());
    if (!decoder.isValid()) {
        *convertible = false;
        return bytes;
    }
    return QString(decoder.decode(bytes)).toUtf8();
}

void ReadLogElements(const pugi::xml_node& group, std::vector<TLogElement>& out)
{
    const pugi::xml_node elements = group.child("Elements");
    if (!elements)
        return;
    int32_t count = 0;
    ReadInt(elements, "Count", count);
    out.clear();
    pugi::xml_node node = elements.child("Element");
    for (int32_t i = 0; i < count && node; ++i, node = node.next_sibling("Element")) {
        TLogElement e;
        ReadInt(node, "ID", e.ID);
        ReadString(node, "Format", e.Format);
        out.push_back(e);
    }
}

// The element of an object's value, in `masked` (the file with every byte
// above 127 blanked out, so that the parser converts nothing and its
// offsets are the file's own). Null when the file has no such element.
pugi::xml_node ValueElement(const pugi::xml_document& masked, size_t index)
{
    const pugi::xml_node components = masked.child("nvxLABEL").child("Components");
    int32_t count = 0;
    ReadInt(components, "Count", count);
    pugi::xml_node node = components.child("Component");
    for (size_t i = 0; i < index && node; ++i)
        node = node.next_sibling("Component");
    return index < size_t(std::max(count, 0)) && node ? node.child("Text") : pugi::xml_node();
}

QString EscapedXmlText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c == u'\r')  // a bare CR would be read back as a line feed
            out += QLatin1String("&#13;");
        else
            out += c;
    }
    return out;
}

}  // namespace

QByteArray ReplaceStoredValues(const QByteArray& bytes, const QString& path, const StoredValues& values)
{
    return IsXmlLabelPath(path) ? ReplaceStoredValuesXml(bytes, path, values)
                                : ReplaceStoredValuesRecord(bytes, path, values);
}

QByteArray ReplaceStoredValuesXml(const QByteArray& bytes, const QString& path, const StoredValues& values)
{
    const auto fail = [&](size_t i) {
        return TagoraError(QStringLiteral("Plik %1 nie ma wartości obiektu nr %2 tam, gdzie program ją czyta.")
                               .arg(path)
                               .arg(i + 1));
    };
    // The file as the reader sees it, for the objects' own way of storing
    // their values.
    TLabel label;
    ReadLabelXml(label, bytes, path, CreateObject, false);

    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        throw TagoraError(QStringLiteral("Plik %1 jest zapisany w UTF-16; wartości liczników nie da się w nim "
                                         "zmienić bez zapisania go na nowo.")
                              .arg(path));
    const QString declared = DeclaredEncoding(bytes.mid(start));
    const QString encoding = start > 0 || declared.isEmpty() || IsUtf8Name(declared) || IsValidUtf8(bytes)
                                 ? QStringLiteral("UTF-8")
                                 : declared;
    QByteArray masked = bytes.mid(start);
    for (char& c : masked)
        if (uchar(c) > 127)
            c = 'x';
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(masked.data(), size_t(masked.size()),
                                 pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8))
        throw TagoraError(QStringLiteral("Plik %1 nie jest plikiem etykiety XML.").arg(path));

    QByteArray out = bytes;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        const size_t i = it->first;
        const pugi::xml_node element = ValueElement(doc, i);
        if (!element || i >= label.Objects().size())
            throw fail(i);
        // What the object itself writes there for the new value.
        TThermalObject& object = *label.Objects()[i];
        object.SetText(it->second);
        pugi::xml_document written;
        pugi::xml_node component = written.append_child("Component");
        object.WriteXml(component);
        const QByteArray value =
            EncodeXmlText(EscapedXmlText(QString::fromUtf8(component.child("Text").child_value())), encoding);

        // <Text>old</Text> or <Text/>; nothing but text may stand inside.
        const qsizetype name = start + qsizetype(element.offset_debug());
        const qsizetype close = out.indexOf('>', name);
        if (name < 1 || out.at(name - 1) != '<' || out.mid(name, 4) != "Text" || close < 0)
            throw fail(i);
        if (out.at(close - 1) == '/') {
            out.replace(name - 1, close + 1 - (name - 1), "<Text>" + value + "</Text>");
            continue;
        }
        const qsizetype end = out.indexOf('<', close);
        if (end < 0 || out.mid(end, 6) != "</Text")
            throw fail(i);
        out.replace(close + 1, end - close - 1, value);
    }
    return out;
}

bool IsXmlLabelPath(const QString& path)
{
    return path.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive);
}

void ReadLabelXml(TLabel& label, const QByteArray& bytes, const QString& path, const ObjectCreator& create,
                  bool openDatabase)
{
    label.Modified = false;
    bool convertible = true;
    const QByteArray text = ToParsableUtf8(bytes, &convertible);
    if (!convertible)
        throw TagoraError(QStringLiteral("Nieznane kodowanie pliku %1.").arg(path));
    pugi::xml_document doc;
    // An element whose whole text is blanks holds a value (a space
    // separator, a space pad character); indentation between elements is
    // not a value and is still dropped.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    const pugi::xml_node root = doc.child("nvxLABEL");
    if (!parsed || !root)
        throw TagoraError(QStringLiteral("Plik %1 nie jest plikiem etykiety XML (%2).")
                              .arg(path, QString::fromUtf8(parsed ? "brak elementu nvxLABEL" : parsed.description())));

    LabelLoadContext context;
    context.source = LabelSource::Xml;
    context.path = path;
    context.openDatabase = openDatabase;
    double version = label.Version;
    ReadDouble(root, "Version", version);
    context.version = std::isfinite(version) && std::abs(version) < 100 ? int(std::lround(version * 100)) : 132;

    ReadByte(root, "DPI", label.DPI);
    ReadInt(root, "WidthMM", label.WidthMM);
    ReadInt(root, "HeightMM", label.HeightMM);
    ReadDouble(root, "Zoom", label.Zoom);
    ReadInt(root, "HeadHeat", label.HeadHeat);
    ReadByte(root, "PrintSpeed", label.PrintSpeed);
    ReadInt(root, "NoOfCopies", label.NoOfCopies);
    ReadByte(root, "PaperKind", label.PaperKind);
    ReadInt(root, "CutterOffset", label.CutterOffset);
    if (label.CutterOffset == 0)
        label.CutterOffset = 127;
    ReadInt(root, "OffsetY", label.OffsetY);
    ReadByte(root, "PaintMode", label.PaintMode);
    ReadInt(root, "Columns", label.Columns);
    ReadInt(root, "ColumnGap", label.ColumnGap);
    ReadInt(root, "ColumnYShift", label.ColumnYShift);
    ReadByte(root, "PrintDirection", label.PrintDirection);
    QString database;
    if (ReadString(root, "FullDatabaseName", database))
        ApplyStoredDatabaseName(label, database);
    ReadString(root, "ADOConnectionString", label.ADOConnectionString);
    ReadString(root, "AccessTableName", label.AccessTableName);
    ReadBool(root, "QuantityFromDatabase", label.QuantityFromDatabase);
    ReadString(root, "QuantityField", label.QuantityField);
    ReadBool(root, "ColumnNamesInFirstRow", label.ColumnNamesInFirstRow);
    ReadByte(root, "Printer", label.Printer);
    ReadString(root, "PortName", label.Port.Name);
    ReadBool(root, "ReadOnly", label.ReadOnly);
    TWeighingSettings& w = label.Weighing;
    ReadBool(root, "Weighing", w.Weighing);
    ReadInt(root, "ScalesPort", w.ScalesPort);
    ReadBool(root, "WeightToFile", w.WeightToFile);
    ReadBool(root, "FilenameAuto", w.FilenameAuto);
    ReadString(root, "WeightFilename", w.WeightFilename);
    ReadBool(root, "CheckThresholds", w.CheckThresholds);
    ReadDouble(root, "UpperThreshold", w.UpperThreshold);
    ReadDouble(root, "LowerThreshold", w.LowerThreshold);
    ReadBool(root, "PrintAfterCheck", w.PrintAfterCheck);
    ReadInt(root, "HPixelSize", label.HPixelSize);
    ReadInt(root, "VPixelSize", label.VPixelSize);
    ReadBool(root, "Native", label.Native);
    if (const pugi::xml_node log = root.child("SaveToLog")) {
        TPrintLogSettings& s = label.SaveToLog;
        ReadBool(log, "Active", s.Active);
        ReadBool(log, "UseGlobalFilename", s.UseGlobalFilename);
        ReadString(log, "Filename", s.Filename);
        ReadBool(log, "AutoFilename", s.AutoFilename);
        ReadString(log, "FilenameFormat", s.FilenameFormat);
        ReadString(log, "DividingChar", s.DividingChar);
        ReadString(log, "DelimitingChar", s.DelimitingChar);
        ReadLogElements(log, s.Elements);
    }

    ApplyLoadedHeader(label, context);

    if (const pugi::xml_node components = root.child("Components")) {
        int32_t count = 0;
        ReadInt(components, "Count", count);
        pugi::xml_node node = components.child("Component");
        for (int32_t i = 0; i < count && node; ++i, node = node.next_sibling("Component")) {
            CheckRoomForObject(label);
            int32_t type = -1;
            ReadInt(node, "Type", type);
            std::unique_ptr<TThermalObject> made = create(type, &label);
            if (!made) {
                ReportUnknownObjectType(type, path);
                continue;
            }
            TThermalObject* object = label.Add(std::move(made));
            object->ReadXml(node);
            object->ShowOnCurrentSide();
        }
    }
    FinishLoadedLabel(label);
}

QByteArray WriteLabelXml(const TLabel& label)
{
    QString encoding = XmlEncodingSetting();
    if (!IsUtf8Name(encoding) && !QStringEncoder(encoding.toLatin1().constData()).isValid())
        encoding = QStringLiteral("UTF-8");  // never declare what the bytes are not

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value(encoding.toLatin1().constData());
    pugi::xml_node root = doc.append_child("nvxLABEL");
    root.append_attribute("version").set_value(kXmlFormatVersion);

    WriteDouble(root, "Version", kLabelVersion);
    WriteInt(root, "DPI", label.DPI);
    WriteInt(root, "WidthMM", label.WidthMM);
    WriteInt(root, "HeightMM", label.HeightMM);
    WriteDouble(root, "Zoom", label.Zoom);
    WriteInt(root, "HeadHeat", label.HeadHeat);
    WriteInt(root, "PrintSpeed", label.PrintSpeed);
    WriteInt(root, "NoOfCopies", label.NoOfCopies);
    WriteInt(root, "PaperKind", label.PaperKind);
    WriteInt(root, "CutterOffset", label.CutterOffset);
    WriteInt(root, "OffsetY", label.OffsetY);
    WriteInt(root, "PaintMode", label.PaintMode);
    WriteInt(root, "Columns", label.Columns);
    WriteInt(root, "ColumnGap", label.ColumnGap);
    WriteInt(root, "ColumnYShift", label.ColumnYShift);
    WriteInt(root, "PrintDirection", label.PrintDirection);
    WriteString(root, "FullDatabaseName", StoredDatabaseName(label));
    WriteString(root, "ADOConnectionString", label.ADOConnectionString);
    WriteString(root, "AccessTableName", label.AccessTableName);
    WriteBool(root, "QuantityFromDatabase", label.QuantityFromDatabase);
    WriteString(root, "QuantityField", label.QuantityField);
    WriteBool(root, "ColumnNamesInFirstRow", label.ColumnNamesInFirstRow);
    WriteInt(root, "Printer", label.Printer);
    WriteString(root, "PortName", label.Port.Name);
    WriteBool(root, "ReadOnly", label.ReadOnly);
    const TWeighingSettings& w = label.Weighing;
    WriteBool(root, "Weighing", w.Weighing);
    WriteInt(root, "ScalesPort", w.ScalesPort);
    WriteBool(root, "WeightToFile", w.WeightToFile);
    WriteBool(root, "FilenameAuto", w.FilenameAuto);
    WriteString(root, "WeightFilename", w.WeightFilename);
    WriteBool(root, "CheckThresholds", w.CheckThresholds);
    WriteDouble(root, "UpperThreshold", w.UpperThreshold);
    WriteDouble(root, "LowerThreshold", w.LowerThreshold);
    WriteBool(root, "PrintAfterCheck", w.PrintAfterCheck);
    WriteInt(root, "HPixelSize", label.HPixelSize);
    WriteInt(root, "VPixelSize", label.VPixelSize);
    WriteBool(root, "Native", label.Native);
    pugi::xml_node log = root.append_child("SaveToLog");
    const TPrintLogSettings& s = label.SaveToLog;
    WriteBool(log, "Active", s.Active);
    WriteBool(log, "UseGlobalFilename", s.UseGlobalFilename);
    WriteString(log, "Filename", s.Filename);
    WriteBool(log, "AutoFilename", s.AutoFilename);
    WriteString(log, "FilenameFormat", s.FilenameFormat);
    WriteString(log, "DividingChar", s.DividingChar);
    WriteString(log, "DelimitingChar", s.DelimitingChar);
    // The layout has always carried DividingChar twice; readers of these
    // files expect both.
    WriteString(log, "DividingChar", s.DividingChar);
    pugi::xml_node elements = log.append_child("Elements");
    WriteInt(elements, "Count", int64_t(s.Elements.size()));
    for (const TLogElement& e : s.Elements) {
        pugi::xml_node element = elements.append_child("Element");
        element.append_attribute("ID").set_value(e.ID);
        WriteInt(element, "ID", e.ID);
        WriteString(element, "Format", e.Format);
    }
    pugi::xml_node components = root.append_child("Components");
    WriteInt(components, "Count", int64_t(label.Objects().size()));
    for (const auto& o : label.Objects()) {
        pugi::xml_node component = components.append_child("Component");
        o->WriteXml(component);
    }

    std::ostringstream stream;
    doc.save(stream, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string utf8 = stream.str();
    if (IsUtf8Name(encoding))
        return QByteArray(utf8.data(), qsizetype(utf8.size()));
    return EncodeXmlText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), encoding);
}
