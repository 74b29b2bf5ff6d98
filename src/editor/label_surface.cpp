#include "editor/label_surface.h"

#include "core/program_folder.h"
#include "core/rounding.h"
#include "editor/editor_grid.h"
#include "editor/layout_tools.h"
#include "editor/object_clipboard.h"
#include "editor/object_links.h"
#include "editor/selection_frame.h"
#include "model/bitmap_picture.h"
#include "model/label.h"
#include "model/label_notifier.h"
#include "model/label_painter.h"
#include "model/object_factory.h"
#include "settings/lang_resource.h"
#include "ui/property_editors.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace {

// What each drawing tool makes: the kind and whether it counts.
struct ToolKind {
    int tool;
    ObjectType type;
    bool counter;
};
constexpr ToolKind kToolKinds[] = {
    {toolRectangle, otRectangle, false},        {toolLine, otLine, false},
    {toolTextTT, otTextTT, false},              {toolText, otNumerator, false},
    {toolCounter, otNumerator, true},           {toolBarCode, otBarCode, false},
    {toolDateTime, otDateTimeTxt, false},       {toolAdvancedBarCode, otAdvancedBarCode, false},
    {toolAdvancedCounter, otAdvancedNumerator, true}, {toolAdvancedText, otAdvancedNumerator, false},
    {toolAdvancedTextTT, otAdvancedTextTT, false},
};

// What a clone becomes: the advanced kind that composes its value from
// other objects; kinds without one are cloned as they are.
struct CloneKind {
    ObjectType plain, advanced;
};
constexpr CloneKind kCloneKinds[] = {
    {otTextTT, otAdvancedTextTT},
    {otNumerator, otAdvancedNumerator},
    {otBarCode, otAdvancedBarCode},
};

int CloneType(int type)
{
    for (const CloneKind& k : kCloneKinds)
        if (k.plain == type)
            return k.advanced;
    return type;
}

// A click without a drag draws a 10 × 6 mm box.
constexpr int kDefaultWidthPixels = 80, kDefaultHeightPixels = 48;
// Pasted and duplicated objects step this far right and down (0.1 mm).
constexpr int kCopyOffset = 5;

QRect Normalised(QPoint a, QPoint b)
{
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

bool SameBox(const TThermalObject& a, const TThermalObject& b)
{
    return a.LeftMM == b.LeftMM && a.TopMM == b.TopMM && a.WidthMM == b.WidthMM && a.HeightMM == b.HeightMM;
}

}  // namespace

TLabelSurface::TLabelSurface(TLabel& label, QWidget* parent) : QWidget(parent), m_label(label)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Track();
    TLabelNotifier& n = label.Notifier();
    connect(&n, &TLabelNotifier::objectAdded, this, &TLabelSurface::ObjectAdded);
    connect(&n, &TLabelNotifier::objectRemoved, this, &TLabelSurface::ObjectRemoved);
    connect(&n, &TLabelNotifier::objectChanged, this, &TLabelSurface::ObjectChanged);
    connect(&n, &TLabelNotifier::objectsReordered, this, [this] {
        Track();
        InvalidateSheet();
    });
    connect(&n, &TLabelNotifier::labelPropertiesChanged, this, [this] {
        CancelDrag();
        FitToLabel();
        InvalidateSheet();
    });
    FitToLabel();
}

void TLabelSurface::Track()
{
    m_known.clear();
    m_boxes.clear();
    for (const auto& o : m_label.Objects()) {
        m_known.push_back(o.get());
        m_boxes.push_back(FrameOf(*o));
    }
}

void TLabelSurface::ObjectAdded(int index)
{
    TThermalObject* added = m_label.Objects()[size_t(index)].get();
    m_known.insert(m_known.begin() + index, added);
    m_boxes.insert(m_boxes.begin() + index, FrameOf(*added));
    InvalidateEdit(m_boxes[size_t(index)]);
}

void TLabelSurface::ObjectRemoved(int index)
{
    TThermalObject* gone = m_known[size_t(index)];
    const QRect box = m_boxes[size_t(index)];
    m_known.erase(m_known.begin() + index);
    m_boxes.erase(m_boxes.begin() + index);
    CancelDrag();
    const auto it = std::find(m_selection.begin(), m_selection.end(), gone);
    if (it != m_selection.end()) {
        m_selection.erase(it);
        emit selectionChanged();
    }
    InvalidateEdit(box);
}

void TLabelSurface::ObjectChanged(int index)
{
    TThermalObject* before = m_known[size_t(index)];
    TThermalObject* now = m_label.Objects()[size_t(index)].get();
    m_known[size_t(index)] = now;
    std::replace(m_selection.begin(), m_selection.end(), before, now);
    // Changed in place or replaced by its edited copy: its old box and its
    // new one (the loop below finds the new one).
    InvalidateEdit(m_boxes[size_t(index)]);
}

void TLabelSurface::InvalidateEdit(QRegion changed)
{
    if (!m_sheetValid || m_boxes.size() != m_label.Objects().size()) {
        InvalidateSheet();
        return;
    }
    m_stale += changed;
    // The whole window: the objects that follow this one are found when
    // the sheet is painted, once every consequence of the edit is in.
    update();
}

void TLabelSurface::AddFollowersToStale()
{
    const auto& objects = m_label.Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const TThermalObject& o = *objects[i];
        const QRect box = FrameOf(o);
        const bool follows = std::any_of(o.Sources.begin(), o.Sources.end(),
                                         [](const QString& s) { return !TThermalObject::IsNoneWord(s); });
        if (box != m_boxes[i] || follows) {
            m_stale += m_boxes[i];
            m_stale += box;
            m_boxes[i] = box;
        }
    }
}

void TLabelSurface::FitToLabel()
{
    setFixedSize(LabelPixelSize(m_label, m_zoom));
}

void TLabelSurface::SetZoom(double zoom)
{
    if (!(zoom > 0))
        return;
    CancelDrag();
    m_zoom = zoom;
    FitToLabel();
    InvalidateSheet();
}

QRect TLabelSurface::FrameOf(const TThermalObject& o) const
{
    return QRect(o.LeftPixels(m_zoom), o.TopPixels(m_zoom), o.WidthPixels(m_zoom), o.HeightPixels(m_zoom));
}

// ---- selection ------------------------------------------------------------

void TLabelSurface::ClearSelection()
{
    if (m_selection.empty())
        return;
    m_selection.clear();
    update();
    emit selectionChanged();
}

void TLabelSurface::AddToSelection(TThermalObject* object, bool clearFirst)
{
    if (clearFirst)
        m_selection.clear();
    if (std::find(m_selection.begin(), m_selection.end(), object) == m_selection.end())
        m_selection.push_back(object);
    update();
    emit selectionChanged();
}

void TLabelSurface::RemoveFromSelection(TThermalObject* object)
{
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), object), m_selection.end());
    update();
    emit selectionChanged();
}

void TLabelSurface::SelectAll()
{
    m_selection = m_known;
    update();
    emit selectionChanged();
}

TThermalObject* TLabelSurface::ObjectAt(QPoint point) const
{
    for (auto it = m_known.rbegin(); it != m_known.rend(); ++it)
        if ((*it)->Side == m_label.CurrentSide && FrameOf(**it).contains(point))
            return *it;
    return nullptr;
}

// ---- edits ----------------------------------------------------------------

void TLabelSurface::CommitFrames(const std::vector<std::pair<TThermalObject*, QRect>>& frames, const QString& text)
{
    std::vector<std::pair<int, std::unique_ptr<TThermalObject>>> edits;
    for (const auto& [object, frame] : frames) {
        std::unique_ptr<TThermalObject> copy = object->Clone();
        copy->ApplyFrameBounds(frame.left(), frame.top(), frame.width(), frame.height(), m_zoom);
        if (!SameBox(*copy, *object))
            edits.emplace_back(m_label.IndexOf(object), std::move(copy));
    }
    if (edits.empty())
        return;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(text);
    for (auto& [index, copy] : edits)
        m_label.ReplaceObject(index, std::move(copy));
    undo.endMacro();
}

void TLabelSurface::CommitBoxes(const std::vector<std::pair<TThermalObject*, std::array<int, 4>>>& boxes,
                                const QString& text)
{
    std::vector<std::pair<int, std::unique_ptr<TThermalObject>>> edits;
    for (const auto& [object, box] : boxes) {
        std::unique_ptr<TThermalObject> copy = object->Clone();
        copy->SetBoundsMM(box[0], box[1], box[2], box[3]);
        if (!SameBox(*copy, *object))
            edits.emplace_back(m_label.IndexOf(object), std::move(copy));
    }
    if (edits.empty())
        return;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(text);
    for (auto& [index, copy] : edits)
        m_label.ReplaceObject(index, std::move(copy));
    undo.endMacro();
}

QPoint TLabelSurface::MoveAll(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return {};
    std::vector<LayoutBox> all;
    for (TThermalObject* o : m_known)
        all.push_back({o->LeftMM, o->TopMM, o->WidthMM, o->HeightMM});
    const QPoint offset = LimitedMoveAllOffset(all, dx, dy, m_label.WidthMM, m_label.HeightMM);
    std::vector<std::pair<TThermalObject*, std::array<int, 4>>> boxes;
    // Objects in another colour stay put (they mark pre-printed areas).
    for (TThermalObject* o : m_known)
        if (o->Color == QColor(Qt::black))
            boxes.push_back({o, {o->LeftMM + offset.x(), o->TopMM + offset.y(), o->WidthMM, o->HeightMM}});
    CommitBoxes(boxes, QStringLiteral("move all"));
    return offset;
}

void TLabelSurface::Align(int horizontal, int vertical)
{
    if (m_selection.empty())
        return;
    std::vector<LayoutBox> boxes;
    for (TThermalObject* o : m_selection)
        boxes.push_back({o->LeftMM, o->TopMM, o->WidthMM, o->HeightMM});
    const std::vector<LayoutBox> aligned =
        AlignedBoxes(boxes, horizontal, vertical, m_label.WidthMM, m_label.HeightMM);
    std::vector<std::pair<TThermalObject*, std::array<int, 4>>> moved;
    for (size_t i = 0; i < aligned.size(); ++i)
        moved.push_back({m_selection[i], {aligned[i].left, aligned[i].top, aligned[i].width, aligned[i].height}});
    CommitBoxes(moved, QStringLiteral("align"));
}

void TLabelSurface::SetObjectOrder(const QStringList& names)
{
    // Each named object goes to the end in turn, so the names end up in
    // list order after any object the list does not name.
    std::vector<TThermalObject*> order = m_known;
    for (const QString& name : names)
        if (TThermalObject* o = m_label.FindObject(name)) {
            order.erase(std::find(order.begin(), order.end(), o));
            order.push_back(o);
        }
    if (order == m_known)
        return;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(QStringLiteral("objects order"));
    for (size_t i = 0; i < order.size(); ++i)
        m_label.MoveObject(m_label.IndexOf(order[i]), int(i));
    undo.endMacro();
}

void TLabelSurface::InsertObjects(std::vector<std::unique_ptr<TThermalObject>> objects, const QString& text,
                                  bool linkSources)
{
    if (objects.empty())
        return;
    std::vector<TThermalObject*> added;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(text);
    for (auto& object : objects) {
        const QString name = object->ObjectName;
        if (name.isEmpty() || name == ComponentText() + QStringLiteral(" 0") || m_label.FindObject(name))
            object->SetObjectName(NewObjectName());
        object->ID = m_label.NewObjectId();
        object->ShowOnCurrentSide();
        added.push_back(m_label.InsertObject(int(m_label.Objects().size()), std::move(object)));
    }
    if (linkSources)
        ApplyLinkEdits(m_label, AttachedLinks(m_label, {added.begin(), added.end()}));
    undo.endMacro();
    m_selection.clear();
    for (TThermalObject* o : added)
        if (o)
            m_selection.push_back(o);
    update();
    emit selectionChanged();
}

QString TLabelSurface::NewObjectName() const
{
    for (int n = int(m_label.Objects().size()) + 1;; ++n) {
        const QString name = ComponentText() + QLatin1Char(' ') + QString::number(n);
        if (!m_label.FindObject(name))
            return name;
    }
}

void TLabelSurface::DeleteSelected()
{
    if (m_selection.empty())
        return;
    std::vector<int> indexes;
    for (TThermalObject* o : m_selection)
        indexes.push_back(m_label.IndexOf(o));
    std::sort(indexes.rbegin(), indexes.rend());
    const std::vector<const TThermalObject*> removed(m_selection.begin(), m_selection.end());
    // The print log stops naming what is gone; undo brings the entries back.
    TLabelProperties properties = m_label.Properties();
    std::erase_if(properties.SaveToLog.Elements, [&removed](const TLogElement& e) {
        return std::any_of(removed.begin(), removed.end(), [&e](const TThermalObject* o) { return o->ID == e.ID; });
    });
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(QStringLiteral("delete"));
    ApplyLinkEdits(m_label, DetachedLinks(m_label, removed));
    m_label.SetProperties(properties);
    for (int index : indexes)
        m_label.RemoveObject(index);
    undo.endMacro();
    ClearSelection();
}

void TLabelSurface::CopySelected()
{
    if (m_selection.empty())
        return;
    PutObjectsOnClipboard({m_selection.begin(), m_selection.end()});
}

void TLabelSurface::CutSelected()
{
    CopySelected();
    DeleteSelected();
}

void TLabelSurface::Paste()
{
    std::vector<std::unique_ptr<TThermalObject>> objects = TakeObjectsFromClipboard(m_label);
    if (objects.empty()) {
        // A picture copied elsewhere becomes a picture object at the corner.
        const QImage image = QGuiApplication::clipboard()->image();
        if (image.isNull())
            return;
        std::unique_ptr<TThermalObject> picture = TBitmapPicture::CreateFromImage(&m_label, image);
        if (!picture)
            return;
        picture->SetBoundsMM(0, 0, picture->WidthMM, picture->HeightMM);
        picture->ObjectName.clear();
        std::vector<std::unique_ptr<TThermalObject>> one;
        one.push_back(std::move(picture));
        InsertObjects(std::move(one), QStringLiteral("paste"));
        return;
    }
    std::vector<const TThermalObject*> shifted;
    for (auto& o : objects) {
        o->SetBoundsMM(o->LeftMM + kCopyOffset, o->TopMM + kCopyOffset, o->WidthMM, o->HeightMM);
        shifted.push_back(o.get());
    }
    // The next paste steps on from here.
    PutObjectsOnClipboard(shifted);
    InsertObjects(std::move(objects), QStringLiteral("paste"));
}

void TLabelSurface::DuplicateSelected()
{
    CopySelection(false);
}

void TLabelSurface::CloneSelected()
{
    CopySelection(true);
}

void TLabelSurface::CopySelection(bool clone)
{
    std::vector<std::unique_ptr<TThermalObject>> copies;
    for (TThermalObject* o : m_selection) {
        std::unique_ptr<TThermalObject> copy;
        if (clone) {
            copy = ::CreateObject(CloneType(o->Type), &m_label);
            if (!copy)
                continue;
            // Cloning also lists the clone among the original's clients;
            // the label makes that change as an edit of its own (below), so
            // the clone is made from a scratch copy of the original.
            copy->CloneFrom(*o->Clone());
            copy->Side = o->Side;
        } else {
            copy = o->Clone();
        }
        // The objects the original feeds take nothing from the copy.
        copy->Clients.clear();
        copy->SetBoundsMM(o->LeftMM + kCopyOffset, o->TopMM + kCopyOffset, o->WidthMM, o->HeightMM);
        copy->ObjectName.clear();
        copies.push_back(std::move(copy));
    }
    InsertObjects(std::move(copies), clone ? QStringLiteral("clone") : QStringLiteral("duplicate"), true);
}

void TLabelSurface::RotateLabel(int angle)
{
    if ((angle != 90 && angle != 180 && angle != 270) || (angle == 180 && m_label.Objects().empty()))
        return;
    CancelDrag();
    // The objects turn about the label as it was before the turn.
    const int width = m_label.WidthMM, height = m_label.HeightMM;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(QStringLiteral("rotate label"));
    if (angle != 180) {
        TLabelProperties turned = m_label.Properties();
        std::swap(turned.WidthMM, turned.HeightMM);
        m_label.SetProperties(turned);
    }
    for (int i = 0; i < int(m_label.Objects().size()); ++i) {
        std::unique_ptr<TThermalObject> copy = m_label.Objects()[size_t(i)]->Clone();
        copy->Rotate(angle, width, height);
        m_label.ReplaceObject(i, std::move(copy));
    }
    undo.endMacro();
    m_rotations = (m_rotations + angle / 90) % 4;
}

void TLabelSurface::BringToFront()
{
    if (m_selection.empty())
        return;
    const std::vector<TThermalObject*> order = m_selection;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(QStringLiteral("bring to front"));
    for (TThermalObject* o : order)
        m_label.MoveObject(m_label.IndexOf(o), int(m_label.Objects().size()) - 1);
    undo.endMacro();
}

void TLabelSurface::SendToBack()
{
    if (m_selection.empty())
        return;
    const std::vector<TThermalObject*> order = m_selection;
    QUndoStack& undo = m_label.UndoStack();
    undo.beginMacro(QStringLiteral("send to back"));
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        m_label.MoveObject(m_label.IndexOf(*it), 0);
    undo.endMacro();
}

void TLabelSurface::EditProperties()
{
    if (m_selection.size() != 1)
        return;
    PropertyEditors::Open(*m_selection.front(), this);
}

void TLabelSurface::SwitchSide()
{
    CancelDrag();
    m_label.CurrentSide = m_label.CurrentSide == sFront ? sBack : sFront;
    for (const auto& o : m_label.Objects())
        o->ShowOnCurrentSide();
    m_selection.clear();
    InvalidateSheet();
    emit selectionChanged();
}

void TLabelSurface::MoveSelection(int key, bool shift)
{
    if (m_selection.empty())
        return;
    int step = shift ? 7 : RoundHalfEven(m_zoom);
    std::vector<QRect> frames;
    for (TThermalObject* o : m_selection)
        frames.push_back(FrameOf(*o));
    QPoint direction;
    switch (key) {
    case Qt::Key_Left: direction = {-1, 0}; break;
    case Qt::Key_Right: direction = {1, 0}; break;
    case Qt::Key_Up: direction = {0, -1}; break;
    case Qt::Key_Down: direction = {0, 1}; break;
    default: return;
    }
    const QPoint offset = ConfinedMoveOffset(frames, direction * step, false, size());
    if (offset.manhattanLength() < 1)
        return;
    std::vector<std::pair<TThermalObject*, QRect>> moved;
    for (size_t i = 0; i < frames.size(); ++i)
        moved.emplace_back(m_selection[i], frames[i].translated(offset));
    CommitFrames(moved, QStringLiteral("move"));
}

// ---- drawing tools ----------------------------------------------------------

std::unique_ptr<TThermalObject> TLabelSurface::MakeToolObject(QRect rect)
{
    if (m_tool == toolBitmap) {
        const QString path = QFileDialog::getOpenFileName(
            this, GetLangText(QStringLiteral("strOpen")), QString(),
            GetLangText(QStringLiteral("strPictures")) + QStringLiteral(" (*.bmp);;* (*.*)"));
        if (path.isEmpty())
            return nullptr;
        std::unique_ptr<TBitmapPicture> picture = TBitmapPicture::CreateFromFile(&m_label, path);
        if (picture)
            picture->SetBoundsMM(PixelsToTenthMm(rect.left(), m_zoom), PixelsToTenthMm(rect.top(), m_zoom),
                                 picture->WidthMM, picture->HeightMM);
        return picture;
    }
    const auto kind = std::find_if(std::begin(kToolKinds), std::end(kToolKinds),
                                   [this](const ToolKind& k) { return k.tool == m_tool; });
    if (kind == std::end(kToolKinds))
        return nullptr;
    std::unique_ptr<TThermalObject> object = ::CreateObject(kind->type, &m_label);
    if (!object)
        return nullptr;
    object->IsNumerator = kind->counter;
    if (rect.width() == 0)
        rect.setWidth(std::min(RoundHalfEven(kDefaultWidthPixels * m_zoom), width()));
    if (rect.height() == 0)
        rect.setHeight(std::min(RoundHalfEven(kDefaultHeightPixels * m_zoom), height()));
    object->ApplyFrameBounds(rect.left(), rect.top(), rect.width(), rect.height(), m_zoom);
    return object;
}

void TLabelSurface::CreateObject(QRect rect)
{
    std::unique_ptr<TThermalObject> object = MakeToolObject(rect);
    if (!object)
        return;
    object->SetObjectName(NewObjectName());
    object->ID = m_label.NewObjectId();
    object->Side = m_label.CurrentSide;
    object->ShowOnCurrentSide();
    // A new object is edited before it joins the label: Cancel leaves no trace.
    if (m_tool != toolBitmap && PropertyEditors::Has(ObjectType(object->Type)) &&
        !PropertyEditors::Open(*object, this))
        return;
    TThermalObject* added = m_label.InsertObject(int(m_label.Objects().size()), std::move(object));
    if (added)
        AddToSelection(added, true);
}

void TLabelSurface::FinishBand(QPoint end)
{
    const QRect rect = Normalised(m_press, end);
    if (m_tool == toolArrow) {
        m_selection.clear();
        for (TThermalObject* o : m_known)
            if (o->Side == m_label.CurrentSide && FrameOf(*o).intersects(rect))
                m_selection.push_back(o);
        update();
        emit selectionChanged();
        return;
    }
    CreateObject(rect);
    m_tool = toolArrow;
    emit toolFinished();
}

// ---- mouse ------------------------------------------------------------------

void TLabelSurface::CancelDrag()
{
    m_drag = Drag::None;
    m_ghosts.clear();
    m_frames.clear();
}

void TLabelSurface::ShowCoordinates(const QRect& r)
{
    emit coordinatesChanged(CoordinatesText(r.left(), r.top(), r.width(), r.height(), m_zoom));
}

void TLabelSurface::ShowObjectMenu(QPoint globalPos)
{
    QMenu menu(this);
    const size_t selected = m_selection.size();
    auto item = [&menu](const char* key, const QKeySequence& keys, auto slot, bool enabled) {
        QAction* action = menu.addAction(GetLangText(QLatin1String(key)), keys);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, slot);
    };
    item("strDuplicate", QKeySequence(QStringLiteral("Ctrl+D")), [this] { DuplicateSelected(); }, true);
    item("strDelete", QKeySequence(QKeySequence::Delete), [this] { DeleteSelected(); }, true);
    menu.addSeparator();
    item("strBringToFront", QKeySequence(), [this] { BringToFront(); }, true);
    item("strSendToBack", QKeySequence(), [this] { SendToBack(); }, true);
    item("strAlignment", QKeySequence(), [this] { emit alignRequested(); }, true);
    menu.addSeparator();
    item("strProperties", QKeySequence(Qt::Key_Return), [this] { EditProperties(); },
         selected == 1 && PropertyEditors::Has(ObjectType(m_selection.front()->Type)));
    menu.exec(globalPos);
}

void TLabelSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_tool == toolArrow && m_drag == Drag::None) {
        if (TThermalObject* hit = ObjectAt(event->position().toPoint())) {
            if (std::find(m_selection.begin(), m_selection.end(), hit) == m_selection.end())
                AddToSelection(hit, true);
            ShowObjectMenu(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_moved = false;
    m_press = m_end = p;
    if (m_tool == toolArrow) {
        if (m_selection.size() == 1) {
            const QRect frame = FrameOf(*m_selection.front());
            const int handle = HandleAt(frame, p);
            if (handle >= 0) {
                m_drag = Drag::Resize;
                m_handle = handle;
                m_start = frame;
                m_ghosts = {frame};
                update();
                return;
            }
        }
        if (TThermalObject* hit = ObjectAt(p)) {
            const bool selected = std::find(m_selection.begin(), m_selection.end(), hit) != m_selection.end();
            if (event->modifiers() & Qt::ShiftModifier) {
                if (selected)
                    RemoveFromSelection(hit);
                else
                    AddToSelection(hit);
                return;
            }
            if (!selected)
                AddToSelection(hit, true);
            m_drag = Drag::Move;
            m_frames.clear();
            for (TThermalObject* o : m_selection)
                m_frames.push_back(FrameOf(*o));
            m_ghosts = m_frames;
            if (m_selection.size() == 1)
                ShowCoordinates(m_frames.front());
            update();
            return;
        }
        ClearSelection();
    } else {
        m_press = m_end = QPoint(SnapX(p.x(), m_zoom), SnapY(p.y(), m_zoom));
    }
    m_drag = Drag::Band;
    ShowCoordinates(QRect(m_press, QSize(0, 0)));
}

void TLabelSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_drag == Drag::None) {
        const bool onHandle = m_tool == toolArrow && m_selection.size() == 1 &&
                              HandleAt(FrameOf(*m_selection.front()), p) >= 0;
        setCursor(onHandle ? HandleCursor(HandleAt(FrameOf(*m_selection.front()), p)) : Qt::ArrowCursor);
        return;
    }
    const QPoint delta = p - m_press;
    switch (m_drag) {
    case Drag::Band:
        m_end = m_tool == toolArrow ? p : QPoint(SnapX(p.x(), m_zoom), SnapY(p.y(), m_zoom));
        m_moved = true;
        ShowCoordinates(QRect(m_press, QSize(m_end.x() - m_press.x(), m_end.y() - m_press.y())));
        break;
    case Drag::Move: {
        if (!m_moved && std::abs(delta.x()) < kDragDeadZone && std::abs(delta.y()) < kDragDeadZone)
            return;
        m_moved = true;
        const QPoint offset = ConfinedMoveOffset(m_frames, delta, event->modifiers() & Qt::ControlModifier, size());
        for (size_t i = 0; i < m_frames.size(); ++i)
            m_ghosts[i] = MovedGhost(m_frames[i], offset, m_zoom);
        if (m_ghosts.size() == 1)
            ShowCoordinates(m_ghosts.front());
        break;
    }
    case Drag::Resize:
        m_moved = true;
        m_ghosts = {ResizedRect(m_start, m_handle, delta, m_zoom, size())};
        ShowCoordinates(m_ghosts.front());
        break;
    case Drag::None:
        break;
    }
    update();
}

void TLabelSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    const bool moved = m_moved;
    std::vector<std::pair<TThermalObject*, QRect>> frames;
    if ((drag == Drag::Move || drag == Drag::Resize) && moved)
        for (size_t i = 0; i < m_ghosts.size() && i < m_selection.size(); ++i)
            frames.emplace_back(m_selection[i], m_ghosts[i]);
    CancelDrag();
    emit coordinatesChanged(QString());
    if (drag == Drag::Band) {
        const QPoint p = event->position().toPoint();
        FinishBand(QPoint(SnapX(p.x(), m_zoom), SnapY(p.y(), m_zoom)));
    } else if (!frames.empty()) {
        CommitFrames(frames, drag == Drag::Move ? QStringLiteral("move") : QStringLiteral("resize"));
    }
    update();
}

void TLabelSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_tool != toolArrow)
        return;
    TThermalObject* hit = ObjectAt(event->position().toPoint());
    if (hit && m_selection.size() == 1 && m_selection.front() == hit) {
        CancelDrag();
        EditProperties();
    }
}

void TLabelSurface::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveSelection(event->key(), event->modifiers() & Qt::ShiftModifier);
        return;
    case Qt::Key_Delete:
        DeleteSelected();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditProperties();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- painting -----------------------------------------------------------------

void TLabelSurface::InvalidateSheet()
{
    m_sheetValid = false;
    m_stale = QRegion();
    update();
}

void TLabelSurface::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (!m_sheetValid || m_sheet.size() != size() * ratio) {
        m_sheet = QImage(size() * ratio, QImage::Format_RGB32);
        m_sheet.setDevicePixelRatio(ratio);
        m_sheet.fill(Qt::white);
        QPainter sheet(&m_sheet);
        PaintLabel(sheet, m_label, m_zoom, m_label.CurrentSide);
        DrawGrid(sheet, Qt::black, size(), m_zoom);
        m_sheetValid = true;
        m_stale = QRegion();
        Track();
    } else if (!m_stale.isEmpty() && m_boxes.size() != m_label.Objects().size()) {
        InvalidateSheet();
        paintEvent(event);
        return;
    } else if (!m_stale.isEmpty()) {
        AddFollowersToStale();
        QPainter sheet(&m_sheet);
        for (const QRect& part : m_stale) {
            LabelPaintOptions options;
            options.region = part;
            PaintLabel(sheet, m_label, m_zoom, m_label.CurrentSide, options);
            sheet.save();
            sheet.setClipRect(part);
            DrawGrid(sheet, Qt::black, size(), m_zoom);
            sheet.restore();
        }
        m_stale = QRegion();
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), m_sheet, QRectF(QPointF(event->rect().topLeft()) * ratio,
                                                      QSizeF(event->rect().size()) * ratio));

    const bool dragging = m_drag == Drag::Move || m_drag == Drag::Resize;
    const bool multi = m_selection.size() > 1;
    // Collected and drawn in two calls: a select-all of a busy label has
    // thousands of frames, and a drag repaints them all many times a second.
    QList<QRect> outlines, squares, handles;
    for (TThermalObject* o : m_selection) {
        // The ghost stands in for the frame while resizing.
        if (o->Side != m_label.CurrentSide || m_drag == Drag::Resize)
            continue;
        const QRect frame = FrameOf(*o);
        if (!frame.adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize).intersects(event->rect()))
            continue;
        // The 1-pixel outline as four thin fills: solid fills are the raster
        // engine's fastest path.
        const int w = frame.width(), h = frame.height();
        outlines << QRect(frame.left(), frame.top(), w, 1) << QRect(frame.left(), frame.top() + h - 1, w, 1)
                 << QRect(frame.left(), frame.top(), 1, h) << QRect(frame.left() + w - 1, frame.top(), 1, h);
        if (multi && !dragging) {
            const int right = frame.left() + frame.width() - kHandleSize;
            const int bottom = frame.top() + frame.height() - kHandleSize;
            for (QPoint corner : {frame.topLeft(), QPoint(right, frame.top()), QPoint(right, bottom),
                                  QPoint(frame.left(), bottom)})
                squares << QRect(corner, QSize(kHandleSize, kHandleSize));
        }
        if (!multi && !dragging)
            for (int kind = 0; kind < kHandleCount; ++kind)
                handles << HandleRect(frame, kind);
    }
    for (const QRect& r : std::as_const(outlines))
        painter.fillRect(r, Qt::red);
    for (const QRect& r : std::as_const(squares))
        painter.fillRect(r, Qt::red);
    for (const QRect& r : std::as_const(handles))
        painter.fillRect(r, Qt::blue);
    if (dragging && m_moved) {
        painter.setPen(Qt::red);
        for (const QRect& g : m_ghosts)
            painter.drawRect(g.adjusted(0, 0, -1, -1));
    }
    if (m_drag == Drag::Band && m_moved) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(Normalised(m_press, m_end));
    }
}
