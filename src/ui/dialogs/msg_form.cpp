#include "ui/dialogs/msg_form.h"

#include "settings/lang_resource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMsgForm::TMsgForm(QWidget* parent, const QString& text)
    : QDialog(parent),
      MsgLbl(new QLabel(text, this)),
      OKBtn(new QPushButton(QStringLiteral("Tak"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Nie"), this))
{
    setObjectName(QStringLiteral("TMsgForm"));
    setWindowTitle(QStringLiteral("Uwaga"));
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setAlignment(Qt::AlignCenter);
    MsgLbl->setWordWrap(true);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn->setDefault(true);
    OKBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(MsgLbl);
    column->addLayout(row);
}
