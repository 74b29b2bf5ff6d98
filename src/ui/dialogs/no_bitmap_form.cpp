#include "ui/dialogs/no_bitmap_form.h"

#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_fields.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNoBitmapForm::TNoBitmapForm(QWidget* parent, const QString& path)
    : QDialog(parent),
      MsgLbl(new QLabel(Lang("strFileNotFound").replace(QLatin1String("%s"), QDir::toNativeSeparators(path)), this)),
      NewPathBtn(new QPushButton(Lang("strNewPath"), this)),
      EraseBitmapBtn(new QPushButton(Lang("strEraseBitmap"), this))
{
    setObjectName(QStringLiteral("TNoBitmapForm"));
    setWindowTitle(WarningCaption());
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setWordWrap(true);
    NewPathBtn->setObjectName(QStringLiteral("NewPathBtn"));
    EraseBitmapBtn->setObjectName(QStringLiteral("EraseBitmapBtn"));
    connect(NewPathBtn, &QPushButton::clicked, this, [this] {
        m_choice = MissingPictureChoice::NewPath;
        accept();
    });
    connect(EraseBitmapBtn, &QPushButton::clicked, this, [this] {
        m_choice = MissingPictureChoice::Erase;
        accept();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(NewPathBtn);
    row->addWidget(EraseBitmapBtn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(MsgLbl);
    column->addLayout(row);
}
