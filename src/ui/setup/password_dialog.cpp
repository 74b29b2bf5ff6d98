#include "ui/setup/password_dialog.h"

#include "core/prompter.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/password_hash.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Zmień hasło"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_old = edit("OldPasswordEdit");
    m_new = edit("NewPasswordEdit");
    m_confirm = edit("ConfirmPasswordEdit");
    auto* form = new QFormLayout;
    m_oldLabel = new QLabel(QStringLiteral("Obecne hasło:"));
    form->addRow(m_oldLabel, m_old);
    form->addRow(QStringLiteral("Nowe hasło:"), m_new);
    form->addRow(QStringLiteral("Powtórz hasło:"), m_confirm);
    auto* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TPasswordDlg::Fill(const QString& stored)
{
    m_stored = stored;
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
    const bool hasOld = !stored.isEmpty();
    m_oldLabel->setVisible(hasOld);
    m_old->setVisible(hasOld);
    (hasOld ? m_old : m_new)->setFocus();
}

QString TPasswordDlg::NewPassword() const
{
    return m_new->text();
}

void TPasswordDlg::accept()
{
    if (!m_stored.isEmpty() && !VerifyPassword(m_old->text(), m_stored)) {
        CurrentPrompter().message(WarningCaption(), QStringLiteral("Nieprawidłowe obecne hasło."));
        m_old->selectAll();
        m_old->setFocus();
        return;
    }
    if (m_new->text() != m_confirm->text()) {
        CurrentPrompter().message(WarningCaption(), QStringLiteral("Powtórzone hasło różni się od nowego."));
        m_confirm->clear();
        m_confirm->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<QString> TPasswordDlg::Run(QWidget* parent, const QString& stored)
{
    TPasswordDlg dialog(parent);
    dialog.Fill(stored);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.NewPassword();
}
