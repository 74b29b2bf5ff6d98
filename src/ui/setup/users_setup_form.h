#pragma once
// The three operator accounts. Passwords stay in the dialog's memory until
// OK writes all nine keys; Cancel writes nothing, whatever was changed.
#include "ui/setup/user_accounts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TUsersSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TUsersSetupForm(QWidget* parent = nullptr);

    // Reads the accounts from the settings file into the controls.
    void Load();
    // Load, show modally; true when confirmed.
    bool Run();

    void accept() override;

private:
    void ChangePassword(QString& password);

    TUserAccounts m_accounts;
    QLineEdit* m_adminName = nullptr;
    QLineEdit* m_user1Name = nullptr;
    QLineEdit* m_user2Name = nullptr;
    QCheckBox* m_user1Active = nullptr;
    QCheckBox* m_user1MayPrint = nullptr;
    QCheckBox* m_user2Active = nullptr;
};
