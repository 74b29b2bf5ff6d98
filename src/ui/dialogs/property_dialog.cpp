#include "ui/dialogs/property_dialog.h"

#include "ui/dialogs/dialog_fields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

PropertyDialog::PropertyDialog(QWidget* parent, const QString& caption)
    : QDialog(parent), OKBtn(new QPushButton(QStringLiteral("OK"), this)), CancelBtn(new QPushButton(Lang("strCancel"), this))
{
    setWindowTitle(caption);
    setModal(true);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void PropertyDialog::accept()
{
    if (Validate())
        QDialog::accept();
}

bool PropertyDialog::RunModal()
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = exec();
    QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
}

QBoxLayout* PropertyDialog::ButtonRow()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    return row;
}
