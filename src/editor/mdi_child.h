#pragma once
// The window of one open label: rulers, the scrolling sheet and the
// question before closing. It holds the label; the surface edits it.
#include <QWidget>
#include <memory>

class QScrollArea;
class TLabel;
class TLabelRuler;
class TLabelSurface;

class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(std::unique_ptr<TLabel> label, QWidget* parent = nullptr);
    ~TMDIChild() override;

    TLabel& Label() const { return *m_label; }
    TLabelSurface& Surface() const { return *m_surface; }
    double Zoom() const;
    void SetZoom(double zoom);
    // Window title from the label's file name, with a mark while changed.
    void UpdateTitle();

Q_SIGNALS:
    // The window agreed to close: its label's defaults may be taken.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FollowSheet();

    std::unique_ptr<TLabel> m_label;
    TLabelSurface* m_surface = nullptr;
    TLabelRuler* m_top = nullptr;
    TLabelRuler* m_left = nullptr;
    QScrollArea* m_scroll = nullptr;
};
