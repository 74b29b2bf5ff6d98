#include "editor/layout_dialogs.h"

#include "core/rounding.h"
#include "editor/editor_grid.h"
#include "editor/layout_tools.h"
#include "settings/lang_resource.h"
#include "ui_align_form.h"
#include "ui_grid_form.h"
#include "ui_move_all_dialog.h"
#include "ui_rotate_form.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Text(const char* key) { return GetLangText(QLatin1String(key)); }

void SetButtonTexts(QDialogButtonBox* buttons)
{
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("strCancel"));
}

}  // namespace

TAlignForm::TAlignForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TAlignForm>())
{
    m_ui->setupUi(this);
    setWindowTitle(Text("strAlignment"));
    m_ui->HNoChangeRBtn->setText(Text("strNoChange"));
    m_ui->HNearRBtn->setText(Text("strLeftSides"));
    m_ui->HCentresRBtn->setText(Text("strCenters"));
    m_ui->HFarRBtn->setText(Text("strRightSides"));
    m_ui->HLabelRBtn->setText(Text("strCenterInLabel"));
    m_ui->VNoChangeRBtn->setText(Text("strNoChange"));
    m_ui->VNearRBtn->setText(Text("strTopSides"));
    m_ui->VCentresRBtn->setText(Text("strCenters"));
    m_ui->VFarRBtn->setText(Text("strBottomSides"));
    m_ui->VLabelRBtn->setText(Text("strCenterInLabel"));
    SetButtonTexts(m_ui->buttons);
}

TAlignForm::~TAlignForm() = default;

std::optional<std::pair<int, int>> TAlignForm::Run()
{
    m_ui->HNoChangeRBtn->setChecked(true);
    m_ui->VNoChangeRBtn->setChecked(true);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    auto choice = [](std::initializer_list<QRadioButton*> buttons) {
        int i = 0;
        for (QRadioButton* b : buttons) {
            if (b->isChecked())
                return i;
            ++i;
        }
        return 0;
    };
    return std::pair{choice({m_ui->HNoChangeRBtn, m_ui->HNearRBtn, m_ui->HCentresRBtn, m_ui->HFarRBtn, m_ui->HLabelRBtn}),
                     choice({m_ui->VNoChangeRBtn, m_ui->VNearRBtn, m_ui->VCentresRBtn, m_ui->VFarRBtn, m_ui->VLabelRBtn})};
}

TMoveAllDlg::TMoveAllDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TMoveAllDlg>())
{
    m_ui->setupUi(this);
    setWindowTitle(Text("strMoving"));
    m_ui->HorizontalLbl->setText(Text("strHorizontal"));
    m_ui->VerticalLbl->setText(Text("strVertical"));
    SetButtonTexts(m_ui->buttons);
}

TMoveAllDlg::~TMoveAllDlg() = default;

std::optional<QPoint> TMoveAllDlg::Run()
{
    m_ui->HorizontalEdit->setValue(0);
    m_ui->VerticalEdit->setValue(0);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return QPoint(RoundHalfEven(m_ui->HorizontalEdit->value() * 10), RoundHalfEven(m_ui->VerticalEdit->value() * 10));
}

TGridForm::TGridForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TGridForm>())
{
    m_ui->setupUi(this);
    setWindowTitle(Text("strGrid"));
    m_ui->GRidVisibleChBox->setText(Text("strGridVisible"));
    m_ui->SnapToGridChBox->setText(Text("strSnapToGrid"));
    m_ui->SizeGrp->setTitle(Text("strGridSize"));
    SetButtonTexts(m_ui->buttons);
}

TGridForm::~TGridForm() = default;

bool TGridForm::Run(GridSettings& grid)
{
    m_ui->GRidVisibleChBox->setChecked(grid.visible);
    m_ui->SnapToGridChBox->setChecked(grid.snap);
    m_ui->XEdit->setText(QString::asprintf("%.0f", grid.stepX / 8.0));
    m_ui->YEdit->setText(QString::asprintf("%.0f", grid.stepY / 8.0));
    if (exec() != QDialog::Accepted)
        return false;
    grid.visible = m_ui->GRidVisibleChBox->isChecked();
    grid.snap = m_ui->SnapToGridChBox->isChecked();
    grid.stepX = GridStepFromText(m_ui->XEdit->text());
    grid.stepY = GridStepFromText(m_ui->YEdit->text());
    return true;
}

TRotateForm::TRotateForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TRotateForm>())
{
    m_ui->setupUi(this);
    setWindowTitle(Text("strRotate"));
    m_ui->AngleLbl->setText(Text("strAngle") + QLatin1Char(':'));
    // The two directions are pictures of the turn.
    m_ui->LeftRBtn->setText(QStringLiteral("↺"));
    m_ui->RightRBtn->setText(QStringLiteral("↻"));
    SetButtonTexts(m_ui->buttons);
}

TRotateForm::~TRotateForm() = default;

std::optional<int> TRotateForm::Run()
{
    m_ui->LeftRBtn->setChecked(true);
    m_ui->AngleCBox->setCurrentIndex(0);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const int angle = m_ui->AngleCBox->currentText().toInt();
    return m_ui->RightRBtn->isChecked() && angle != 180 ? 360 - angle : angle;
}

std::optional<QStringList> RunObjectsOrderDialog(const QStringList& names, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(Text("strObjectsOrder"));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("OrderList"));
    list->addItems(names);
    if (!names.isEmpty())
        list->setCurrentRow(0);
    auto move = [list](auto target) {
        const int row = list->currentRow();
        if (row < 0)
            return;
        const int to = std::clamp(target(row), 0, list->count() - 1);
        QListWidgetItem* item = list->takeItem(row);
        list->insertItem(to, item);
        list->setCurrentRow(to);
    };
    auto* buttons = new QVBoxLayout;
    const std::pair<QStyle::StandardPixmap, std::function<int(int)>> moves[] = {
        {QStyle::SP_ArrowUp, [](int) { return 0; }},
        {QStyle::SP_ArrowUp, [](int r) { return r - 1; }},
        {QStyle::SP_ArrowDown, [](int r) { return r + 1; }},
        {QStyle::SP_ArrowDown, [list](int) { return list->count() - 1; }},
    };
    const char* buttonNames[] = {"TopBtn", "UpBtn", "DownBtn", "BottomBtn"};
    for (size_t i = 0; i < std::size(moves); ++i) {
        auto* button = new QPushButton(dialog.style()->standardIcon(moves[i].first), QString());
        button->setObjectName(QLatin1String(buttonNames[i]));
        if (i == 0 || i == 3)
            button->setText(i == 0 ? QStringLiteral("⤒") : QStringLiteral("⤓"));
        QObject::connect(button, &QPushButton::clicked, list, [move, f = moves[i].second] { move(f); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    SetButtonTexts(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(Text("strObjects") + QLatin1Char(':')));
    layout->addLayout(row);
    layout->addWidget(box);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList order;
    for (int i = 0; i < list->count(); ++i)
        order << list->item(i)->text();
    return order;
}
