#include "editor/mdi_child.h"

#include "editor/label_ruler.h"
#include "editor/label_surface.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_notifier.h"
#include "settings/lang_resource.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

TMDIChild::TMDIChild(std::unique_ptr<TLabel> label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_surface = new TLabelSurface(*m_label);
    m_scroll = new QScrollArea;
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_surface);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_top = new TLabelRuler(Qt::Horizontal);
    m_left = new TLabelRuler(Qt::Vertical);
    auto* corner = new QWidget;
    corner->setFixedSize(TLabelRuler::kThickness, TLabelRuler::kThickness);
    corner->setAutoFillBackground(true);
    corner->setPalette(QPalette(Qt::white));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(corner, 0, 0);
    layout->addWidget(m_top, 0, 1);
    layout->addWidget(m_left, 1, 0);
    layout->addWidget(m_scroll, 1, 1);

    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_top, &TLabelRuler::SetOffset);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_left, &TLabelRuler::SetOffset);
    connect(&m_label->Notifier(), &TLabelNotifier::labelPropertiesChanged, this, &TMDIChild::FollowSheet);
    connect(&m_label->Notifier(), &TLabelNotifier::modifiedChanged, this, &TMDIChild::UpdateTitle);
    FollowSheet();
    UpdateTitle();
    m_surface->setFocus();
}

TMDIChild::~TMDIChild()
{
    // The surface watches the label: it goes first.
    delete m_scroll;
}

double TMDIChild::Zoom() const
{
    return m_surface->Zoom();
}

void TMDIChild::SetZoom(double zoom)
{
    m_surface->SetZoom(zoom);
    FollowSheet();
}

void TMDIChild::FollowSheet()
{
    m_top->SetZoom(m_surface->Zoom());
    m_left->SetZoom(m_surface->Zoom());
    m_top->SetLength(m_surface->width());
    m_left->SetLength(m_surface->height());
}

void TMDIChild::UpdateTitle()
{
    const QString name = QFileInfo(m_label->FileName).fileName();
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(m_label->IsModified());
}

void TMDIChild::closeEvent(QCloseEvent* event)
{
    const bool mayClose = LabelCloseQuery(*m_label, [this] {
        return QFileDialog::getSaveFileName(this, GetLangText(QStringLiteral("mnuSaveAs")).remove(QLatin1Char('&')),
                                            m_label->FileName,
                                            GetLangText(QStringLiteral("strLabelFiles")) + QStringLiteral(" (*.tgl)"));
    });
    if (mayClose) {
        emit closing();
        event->accept();
    }
    else
        event->ignore();
}
