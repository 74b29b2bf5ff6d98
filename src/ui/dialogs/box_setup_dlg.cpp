#include "ui/dialogs/box_setup_dlg.h"

#include "model/rectangle.h"
#include "ui/dialogs/dialog_fields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kThinnest = 1;      // 0.1 mm
constexpr int kThickest = 9999;   // 999.9 mm

}  // namespace

TLineSetupDlg::TLineSetupDlg(QWidget* parent) : TLineSetupDlg(parent, Lang("strLine"), false) {}

TRectangleSetupDlg::TRectangleSetupDlg(QWidget* parent) : TLineSetupDlg(parent, Lang("strRectangle"), true) {}

TLineSetupDlg::TLineSetupDlg(QWidget* parent, const QString& caption, bool withLineSize)
    : PropertyDialog(parent, caption), Geometry(new GeometryBlock(this)), InvisibleCBox(new QCheckBox(Lang("strDontPrint"), this))
{
    setObjectName(withLineSize ? QStringLiteral("TRectangleSetupDlg") : QStringLiteral("TLineSetupDlg"));
    InvisibleCBox->setObjectName(QStringLiteral("InvisibleCBox"));
    auto* column = new QVBoxLayout(this);
    if (withLineSize) {
        LineSizeEdit = new QLineEdit(this);
        LineSizeEdit->setObjectName(QStringLiteral("LineSizeEdit"));
        LineSizeEdit->setMaxLength(5);
        LineSizeBtn = new SpinButton(this, QStringLiteral("LineSizeBtn"), [this](int direction) {
            StepTenthMm(LineSizeEdit, direction, kThinnest, kThickest);
            OKBtn->setFocus();
        });
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(LangColon("strLineThickness")));
        row->addWidget(LineSizeEdit);
        row->addWidget(LineSizeBtn);
        row->addWidget(new QLabel(QStringLiteral("mm")));
        row->addStretch();
        column->addLayout(row);
    }
    column->addWidget(Geometry);
    column->addWidget(InvisibleCBox);
    column->addLayout(ButtonRow());
}

bool TLineSetupDlg::Edit(TRectangle& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TLineSetupDlg::Fill(const TRectangle& object)
{
    m_object = &object;
    Geometry->ShowBoxOf(object);
    InvisibleCBox->setChecked(object.Invisible);
    if (LineSizeEdit)
        ShowTenthMm(LineSizeEdit, object.OrgLineSize);
    Geometry->WidthEdit->setFocus();
}

bool TLineSetupDlg::Validate()
{
    BoxValues box = Geometry->ReadBox();
    box.width = std::max(box.width, 1);
    box.height = std::max(box.height, 1);
    Geometry->ShowBox(box);
    return FitBoxToLabel(this, m_object ? m_object->Label() : nullptr, *Geometry, box);
}

void TLineSetupDlg::TakeBack(TRectangle& object) const
{
    const BoxValues box = Geometry->ReadBox();
    object.SetBoundsMM(box.left, box.top, std::max(box.width, 1), std::max(box.height, 1));
    object.Invisible = InvisibleCBox->isChecked();
    if (LineSizeEdit)
        object.SetOrgLineSize(std::clamp(ReadTenthMm(LineSizeEdit), kThinnest, kThickest));
    object.SetModified(true);
}
