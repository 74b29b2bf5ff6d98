#include "ui/setup/users_setup_form.h"

#include "core/ini_file.h"
#include "core/prompter.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/password_dialog.h"
#include "ui/setup/password_hash.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUsersSetupForm::TUsersSetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UsersSetupForm"));
    setWindowTitle(QStringLiteral("Użytkownicy"));
    auto* layout = new QVBoxLayout(this);
    // One group per account: name, password button, then its flags.
    auto group = [this, layout](const QString& caption, const char* editName, const char* buttonName,
                                QString TUserAccounts::*password) {
        auto* box = new QGroupBox(caption, this);
        auto* form = new QFormLayout(box);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(editName));
        form->addRow(QStringLiteral("Nazwa:"), edit);
        auto* button = new QPushButton(QStringLiteral("Zmień hasło"), box);
        button->setObjectName(QLatin1String(buttonName));
        connect(button, &QPushButton::clicked, this, [this, password] { ChangePassword(m_accounts.*password); });
        form->addRow(button);
        layout->addWidget(box);
        return std::pair{edit, form};
    };
    auto check = [this](QFormLayout* form, const QString& caption, const char* name) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        form->addRow(box);
        return box;
    };
    QFormLayout* form = nullptr;
    std::tie(m_adminName, form) = group(QStringLiteral(" Administrator "), "AdminNameEdit", "ChangeAdminPassBtn",
                                        &TUserAccounts::AdminPassword);
    std::tie(m_user1Name, form) = group(QStringLiteral(" Projektujący "), "User1NameEdit", "User1ChangePassBtn",
                                        &TUserAccounts::User1Password);
    m_user1Active = check(form, QStringLiteral("Aktywny"), "User1Active");
    m_user1MayPrint = check(form, QStringLiteral("Może drukować"), "User1MayPrint");
    std::tie(m_user2Name, form) = group(QStringLiteral(" Drukujący "), "User2NameEdit", "User2ChangePassBtn",
                                        &TUserAccounts::User2Password);
    m_user2Active = check(form, QStringLiteral("Aktywny"), "User2Active");

    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

void TUsersSetupForm::Load()
{
    m_accounts = ReadUserAccounts(TIniFile::Program());
    m_adminName->setText(m_accounts.AdminName);
    m_user1Name->setText(m_accounts.User1Name);
    m_user2Name->setText(m_accounts.User2Name);
    m_user1Active->setChecked(m_accounts.User1Active);
    m_user1MayPrint->setChecked(m_accounts.User1MayPrint);
    m_user2Active->setChecked(m_accounts.User2Active);
}

bool TUsersSetupForm::Run()
{
    Load();
    return exec() == QDialog::Accepted;
}

void TUsersSetupForm::ChangePassword(QString& password)
{
    // The new password is hashed at once, so that no plain text is kept
    // while the dialog stays open.
    if (const std::optional<QString> typed = TPasswordDlg::Run(this, password))
        password = HashPassword(*typed);
}

void TUsersSetupForm::accept()
{
    m_accounts.AdminName = m_adminName->text();
    m_accounts.User1Name = m_user1Name->text();
    m_accounts.User2Name = m_user2Name->text();
    m_accounts.User1Active = m_user1Active->isChecked();
    m_accounts.User1MayPrint = m_user1MayPrint->isChecked();
    m_accounts.User2Active = m_user2Active->isChecked();
    TIniFile ini = TIniFile::Program();
    if (!WriteUserAccounts(ini, m_accounts)) {
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
        return;
    }
    QDialog::accept();
}
