#pragma once
// The editing surface of a label window: the sheet painted at the view's
// zoom, the grid, the selection frames with their handles and the ghost of
// a drag. Every change it makes goes through the label's edit calls, and it
// repaints because the label's notifier told it something changed.
#include "model/thermal_object.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class TLabel;

// The tools of the objects tool bar; the number is the button's tag.
enum EditorTool {
    toolArrow = 0,
    toolRectangle = 1,
    toolLine = 2,
    toolTextTT = 3,
    toolText = 4,
    toolCounter = 5,
    toolBitmap = 6,
    toolBarCode = 7,
    toolDateTime = 8,
    toolAdvancedBarCode = 9,
    toolAdvancedCounter = 10,
    toolAdvancedText = 12,
    toolAdvancedTextTT = 13,
};

class TLabelSurface : public QWidget {
    Q_OBJECT
public:
    explicit TLabelSurface(TLabel& label, QWidget* parent = nullptr);

    TLabel& Label() const { return m_label; }
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    int Tool() const { return m_tool; }
    void SetTool(int tool) { m_tool = tool; }

    // In selection order: the first selected comes first.
    const std::vector<TThermalObject*>& Selection() const { return m_selection; }
    void ClearSelection();
    void AddToSelection(TThermalObject* object, bool clearFirst = false);
    void RemoveFromSelection(TThermalObject* object);
    // The object's frame: its box in pixels of the sheet.
    QRect FrameOf(const TThermalObject& object) const;

    // ---- commands -----------------------------------------------------
    void SelectAll();
    void DeleteSelected();
    void CopySelected();
    void CutSelected();
    void Paste();
    // Copies of the selected objects 0.5 mm right and down, taking their
    // places in the selection; one undo record. A clone is the advanced
    // kind of its object where there is one, fed by the object it was made
    // from.
    void DuplicateSelected();
    void CloneSelected();
    void BringToFront();
    void SendToBack();
    void EditProperties();
    void SwitchSide();
    // The picture of the sheet is kept between repaints (a drag repaints
    // many times a second, and a busy label takes long to paint). Edits
    // drop it by themselves; whoever changes objects another way (a print
    // run refreshing values, the grid dialog) calls this.
    void InvalidateSheet();
    // Every black object by (dx, dy) tenths of a millimetre, shortened so
    // that none leaves the label; one undo record. The applied offset.
    QPoint MoveAll(int dx, int dy);
    // The selected objects aligned by the two choices (AlignChoice); one
    // undo record.
    void Align(int horizontal, int vertical);
    // The objects in the order of `names` (the first goes to the bottom);
    // one undo record.
    void SetObjectOrder(const QStringList& names);
    // Arrow-key move of the selection; one undo record per call.
    void MoveSelection(int key, bool shift);
    // The whole label a quarter, half or three quarters turn to the left
    // (90, 180, 270 degrees): the sheet's sides change places for a quarter
    // turn and every object turns with it; one undo record.
    void RotateLabel(int angle);
    // Quarter turns applied by RotateLabel since the window opened, 0 to 3.
    int Rotations() const { return m_rotations; }

Q_SIGNALS:
    void coordinatesChanged(const QString& text);
    void selectionChanged();
    // A drawing tool was used: the tool bar goes back to the arrow.
    void toolFinished();
    // The objects' pop-up menu asked for the alignment dialog.
    void alignRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Band, Move, Resize };

    void Track();
    void ObjectAdded(int index);
    void ObjectRemoved(int index);
    void ObjectChanged(int index);
    // Repaints only the parts of the sheet an edit touched: the boxes
    // `changed` and (AddFollowersToStale, when the sheet is painted) the old
    // and new boxes of every object whose box moved or that takes its value
    // from others, since an edit may change those in passing.
    void InvalidateEdit(QRegion changed);
    void AddFollowersToStale();
    void FitToLabel();
    void CancelDrag();
    void ShowObjectMenu(QPoint globalPos);
    TThermalObject* ObjectAt(QPoint point) const;
    void FinishBand(QPoint end);
    void CreateObject(QRect rect);
    std::unique_ptr<TThermalObject> MakeToolObject(QRect rect);
    // Each object takes its frame: one undo record for them all.
    // Each object gets its new box: one undo record for them all.
    void CommitBoxes(const std::vector<std::pair<TThermalObject*, std::array<int, 4>>>& boxes, const QString& text);
    void CommitFrames(const std::vector<std::pair<TThermalObject*, QRect>>& frames, const QString& text);
    // `linkSources`: the objects they take data from list them as clients.
    void InsertObjects(std::vector<std::unique_ptr<TThermalObject>> objects, const QString& text,
                       bool linkSources = false);
    void CopySelection(bool clone);
    QString NewObjectName() const;
    void ShowCoordinates(const QRect& rect);

    TLabel& m_label;
    double m_zoom = 1.0;
    int m_tool = toolArrow;
    int m_rotations = 0;
    std::vector<TThermalObject*> m_selection;
    // The label's objects as last announced, so that an object replaced
    // by an edit can be found in the selection and swapped for its copy.
    std::vector<TThermalObject*> m_known;
    // Each known object's box as last painted on the sheet.
    std::vector<QRect> m_boxes;

    Drag m_drag = Drag::None;
    bool m_moved = false;
    QPoint m_press, m_end;
    int m_handle = -1;
    QRect m_start;
    std::vector<QRect> m_frames, m_ghosts;

    QImage m_sheet;
    bool m_sheetValid = false;
    // Parts of a valid sheet to paint again before it is shown.
    QRegion m_stale;
};
