#pragma once
// The base of every label object. A plain C++ class: the editor paints it
// and moves it; the label owns it; it asks its label (never a global "active
// window") for label size, side, direction, printer model, data set and
// printer driver.
#include "core/catalogue.h"
#include "model/print_state.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TLabel;
class TThermalPrinter;
class BinaryReader;
class BinaryWriter;
class QPainter;
namespace pugi { class xml_node; }

enum TSide : uint8_t { sFront = 0, sBack = 1 };

// Type codes written to label files.
enum ObjectType : uint8_t {
    otRectangle = 0,
    otLine = 1,
    otTextTT = 2,
    otNumerator = 3,
    otBitmapPicture = 4,
    otBarCode = 5,
    otDateTimeTxt = 6,
    otAdvancedBarCode = 7,
    otAdvancedNumerator = 9,
    otAdvancedTextTT = 10,
};

// What the composers hand the printer languages for one object in one
// column of a job (and for its graphic in the pre-pass).
struct ObjectCall {
    int labelWidth = 0, labelHeight = 0;  // tenths of a millimetre
    int yShift = 0, xShift = 0;           // offset of this column's copy
    int direction = 0;                    // PrintDirection
    int column = 1;                       // 1-based
    QString text;                         // counters and barcodes: the text to print
    int64_t increment = 0;                // printer-side counter step per label
    // The print the call belongs to: its fast database mode and the prefix
    // of the graphics' names. Null stands for a plain print with the
    // default prefix.
    const PrintState* state = nullptr;

    const PrintState& State() const;
    // Later records of a fast database job: the printer keeps the format
    // and takes only the field updates.
    bool UpdateOnly() const { return state && state->FastDatabasePrinting && !state->FirstFastRecord; }
    const QString& GraphicsNamePrefix() const { return State().GraphicsNamePrefix; }
};

// The composer rules that differ by kind of object.
enum class ObjectRole {
    Plain,      // rectangles, lines, pictures, date/time
    Counter,    // TNumerator and its descendants: the counter generators
    Barcode,    // TBarCode and its descendants
    TrueType,   // TTextTT and its descendants
};

// Which printer-position rule an object follows: pictures, TrueType texts,
// rectangles and lines print their box; texts and barcodes are anchored by
// their orientation.
enum class AnchorGroup { Box, Orientation };

class TThermalObject {
public:
    // `label` may be null while an object is built outside a label (the file
    // readers attach it right away). The rectangle is in tenths of a mm.
    explicit TThermalObject(TLabel* label, uint8_t type);
    virtual ~TThermalObject();
    TThermalObject(const TThermalObject&) = delete;
    TThermalObject& operator=(const TThermalObject&) = delete;

    // ---- data ---------------------------------------------------------
    int32_t ID = 0;
    uint8_t Type;
    bool Ask = false;
    QString ObjectName;
    uint8_t DotSizeX = 1, DotSizeY = 1;
    uint8_t Orientation = 1;  // 1 normal, 2 90° cw, 3 180°, 4 90° ccw
    int32_t OrgLeft = 0, OrgTop = 0, OrgWidth = 0, OrgHeight = 0;
    int32_t LeftMM = 0, TopMM = 0, WidthMM = 5, HeightMM = 5;
    bool Reversed = false;
    bool Mirror = false;
    QColor Color = Qt::black;
    QString Field;
    QStringList Sources;     // five entries, "none" word when unused
    QStringList Clients;
    QStringList Separators;  // six entries
    TSide Side = sFront;
    uint8_t HAlignment = 0, VAlignment = 0;  // 3 = centred on the label
    bool IsDate = false;
    QString DateFormat;
    int32_t DateOffset = 0;
    char DateOffsetKind = 'd';  // 'd' days, 'm' months, 'r' years
    QString DateOffsetField;
    QDateTime Date;
    bool Invisible = false;
    bool PrevInvisible = false;
    bool Blocked = false;
    bool IsNumerator = false;
    int32_t Step = 1;
    bool SaveValue = false;
    // Pad character of printer-side counters: DPL pads with it, ZPL pads
    // with zeros when it is set.
    QString FillingZero = QStringLiteral("0");
    bool HexCounter = false;
    QString StartValue;
    bool LengthControl = false;
    int32_t TextLength = 0;
    uint8_t KindOfOperation = 0;  // 0 none, 1 multiplication, 3 subtraction
    bool IsMultiplied = false;
    QString Multiplier = QStringLiteral("1");
    int32_t Digits = 2;
    QString MultiplierField;
    bool Sent = false;

    bool Modified() const { return m_modified; }
    void SetModified(bool on);  // setting it clears Sent

    TLabel* Label() const { return m_label; }
    void SetLabel(TLabel* label) { m_label = label; }

    // ---- the fixed table of virtual operations ------------------------
    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    virtual void SetReversed(bool on);
    virtual void CloneFrom(const TThermalObject& other);
    virtual void AssignFrom(const TThermalObject& other);
    virtual void ReadBinary(BinaryReader& in, int version);   // version = round(v × 100)
    virtual void ReadXml(const pugi::xml_node& element);
    virtual void WriteBinary(BinaryWriter& out, int version) const;
    virtual void WriteXml(pugi::xml_node& element) const;
    virtual void ReadOldBinary(BinaryReader& in);
    // Windows-driver printing: draw on the printer canvas. `dotSize` is the
    // driver's dot size in tenths of a millimetre.
    virtual void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm);
    // The selection frame's pixel rectangle at the view's `zoom` becomes the box.
    virtual bool ApplyFrameBounds(int frameLeft, int frameTop, int frameWidth, int frameHeight, double zoom);
    virtual void Rotate(int angle, int labelWidth, int labelHeight);
    virtual void PrepareForPrint(int direction);
    virtual void RecomputeFromSources();
    virtual void RefreshFromDatabase();
    // Screen emulation: paint at the given zoom with the painter's origin at
    // the object's top-left pixel. The zoom belongs to the view, never to
    // the object, so one object may be shown at several zooms at once.
    virtual void paint(QPainter& painter, double zoom) const;

    // The defaults follow the type code, so a kind only overrides these
    // when its code does not say enough.
    virtual AnchorGroup Group() const;
    virtual ObjectRole Role() const;
    // TAdvancedNumerator, TAdvancedTextTT, TAdvancedBarCode.
    virtual bool IsAdvanced() const;
    // An independent copy of the same class (for copy/paste and undo).
    virtual std::unique_ptr<TThermalObject> Clone() const = 0;

    // ---- non-virtual operations ---------------------------------------
    // Largest geometry value (either sign) a label file may carry: 100 m.
    // Files beyond it are damaged; readers clamp to it so that no later
    // arithmetic overflows.
    static constexpr int32_t kMaxGeometry = 1000000;
    static int32_t ClampGeometry(int64_t value);

    bool SetBoundsMM(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetLeftMM(int32_t v) { SetBoundsMM(v, TopMM, WidthMM, HeightMM); }
    void SetTopMM(int32_t v) { SetBoundsMM(LeftMM, v, WidthMM, HeightMM); }
    void SetWidthMM(int32_t v) { SetBoundsMM(LeftMM, TopMM, v, HeightMM); }
    void SetHeightMM(int32_t v) { SetBoundsMM(LeftMM, TopMM, WidthMM, v); }
    void SetObjectName(const QString& name);
    QString LookupTextByName(const QString& name) const;
    void NotifyClients();
    void LoadDateOffsetFromField();
    void LoadMultiplierFromField();
    void ShowOnCurrentSide();
    bool IsCheckLetterCounter() const;
    int HelpTopic() const;
    // Position of the object in its label's order (0 without a label); the
    // fast-database field updates and the graphic names count with it.
    int IndexInLabel() const;

    // Pixel bounds at a view's zoom (8 pixels per mm at zoom 1).
    int LeftPixels(double zoom) const;
    int TopPixels(double zoom) const;
    int WidthPixels(double zoom) const;
    int HeightPixels(double zoom) const;
    // The box in printer dots of the label's model.
    int LeftPix() const;
    int TopPix() const;
    int WidthPix() const;
    int HeightPix() const;
    bool Visible() const { return m_visible; }  // on the current side

    // ---- printer positions --------------------------------------------
    // Each returns the position part of a command for the object's box;
    // (X, Y) is the offset of the label copy being printed.
    QByteArray EplPosition(int lw, int lh, int y, int x, int direction) const;  // "%d,%d,"
    QByteArray TscPosition(int lw, int lh, int y, int x, int direction) const;  // "%d,%d"
    QByteArray ZplPosition(int lw, int lh, int y, int x, int direction) const;  // "%d,%d"
    // Its two numbers, for a command that writes them among others at once.
    void ZplPoint(int lw, int lh, int y, int x, int direction, int& px, int& py) const;
    QByteArray SatoPosition(int lw, int lh, int y, int x, int direction) const; // rotation + "\033V%.4d\033H%.4d"
    QByteArray DplPosition(int lw, int lh, int y, int x, int direction) const;  // "%.4d%.4d"
    // Its two numbers (hundredths of an inch), as ZplPoint.
    void DplPoint(int lw, int lh, int y, int x, int direction, int& row, int& column) const;
    int DplRotation(int direction) const;  // ((o − 1 + d) mod 4) + 1
    // The same with the box anchored as a picture's, whatever the kind:
    // where a rendering of the whole box (a barcode the printer has no
    // command for) is placed.
    QByteArray EplBoxPosition(int lw, int lh, int y, int x, int direction) const;
    QByteArray TscBoxPosition(int lw, int lh, int y, int x, int direction) const;
    QByteArray SatoBoxPosition(int lw, int lh, int y, int x, int direction) const;

    // The "none" word of the current language, and whether a text is the
    // "none" word of any of the four languages.
    static QString NoneWord();
    static bool IsNoneWord(const QString& name);
    // The object a client entry names: the part before its first point.
    static QString ClientObjectName(const QString& entry);

protected:
    // Base parts of the readers and writers, for subclasses that replace
    // the whole record but still need the common fields.
    void ReadXmlBase(const pugi::xml_node& element);
    void WriteXmlBase(pugi::xml_node& element) const;
    void ReadBinaryBase(BinaryReader& in, int version);
    void WriteBinaryBase(BinaryWriter& out, int version) const;
    void ReadOldBinaryBase(BinaryReader& in);
    // Version-0 records of the advanced kinds: a 2-byte count n, n source
    // names, then the n - 1 separators between them.
    void ReadOldSourceList(BinaryReader& in);
    // The counter fields of the kinds that count (barcodes and TrueType
    // texts), in the order their XML records keep them.
    void ReadCounterXml(const pugi::xml_node& element);
    void WriteCounterXml(pugi::xml_node& element) const;
    void AssignBase(const TThermalObject& other);
    // What an exact copy (undo, clipboard) needs beyond AssignFrom: the
    // identity and the values AssignFrom leaves alone, and the modified flag.
    void CopyIdentityTo(TThermalObject& copy) const;
    // Advanced subclasses: add this object to the clients of its first source.
    void LinkToFirstSource();

    QString Text;
    TLabel* m_label = nullptr;
    // Writing an object to a file clears it, and the writers are const.
    mutable bool m_modified = false;
    bool m_visible = true;
};
