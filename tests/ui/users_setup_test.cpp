// The users dialog: the nine keys of [Users], passwords kept as digests,
// Cancel writing nothing, plain text from older files accepted.
#include "core/ini_file.h"
#include "support/test_env.h"
#include "ui/modal_helper.h"
#include "ui/setup/password_dialog.h"
#include "ui/setup/password_hash.h"
#include "ui/setup/users_setup_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class UsersSetupTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    TIniFile ini = TIniFile::Program();
    TUsersSetupForm form;

    QString Users(const char* key) const { return ini.ReadString(QStringLiteral("Users"), QLatin1String(key)); }
    template <class W>
    W* Child(const char* name)
    {
        W* w = form.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Clicks a change-password button and types into the dialog it opens.
    void ChangePassword(const char* button, const QString& old, const QString& typed, const QString& confirm)
    {
        OnNextModal([=](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("OldPasswordEdit"))->setText(old);
            d->findChild<QLineEdit*>(QStringLiteral("NewPasswordEdit"))->setText(typed);
            d->findChild<QLineEdit*>(QStringLiteral("ConfirmPasswordEdit"))->setText(confirm);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
    }
};

TEST_F(UsersSetupTest, ConfirmingWithoutTheSectionWritesTheDefaults)
{
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Title"), QStringLiteral("x"));
    form.Load();
    EXPECT_EQ(Child<QLineEdit>("AdminNameEdit")->text(), QStringLiteral("Administrator"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::pair<const char*, const char*> expected[] = {
        {"AdminName", "Administrator"}, {"AdminPassword", ""}, {"User1Name", "Projektujący"},
        {"User1Password", ""},          {"User1Active", "0"},  {"User1MayPrint", "1"},
        {"User2Name", "Drukujący"},     {"User2Password", ""}, {"User2Active", "0"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Users"), QLatin1String(key))) << key;
        EXPECT_EQ(Users(key), QString::fromUtf8(value)) << key;
    }
}

TEST_F(UsersSetupTest, ChangedPasswordIsStoredAsADigestOnOk)
{
    form.Load();
    ChangePassword("User1ChangePassBtn", QString(), QStringLiteral("projekt"), QStringLiteral("projekt"));
    Child<QCheckBox>("User1Active")->setChecked(true);
    Child<QLineEdit>("User2NameEdit")->setText(QStringLiteral("Operator"));
    form.accept();
    EXPECT_TRUE(IsPasswordHash(Users("User1Password")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("projekt"), Users("User1Password")));
    EXPECT_EQ(Users("User1Active"), QStringLiteral("1"));
    EXPECT_EQ(Users("User2Name"), QStringLiteral("Operator"));
    EXPECT_EQ(Users("AdminPassword"), QString());
}

TEST_F(UsersSetupTest, CancelAfterAPasswordChangeKeepsTheStoredPassword)
{
    const QString stored = HashPassword(QStringLiteral("stare"));
    ini.WriteString(QStringLiteral("Users"), QStringLiteral("AdminPassword"), stored);
    form.Load();
    ChangePassword("ChangeAdminPassBtn", QStringLiteral("stare"), QStringLiteral("nowe"), QStringLiteral("nowe"));
    Child<QLineEdit>("AdminNameEdit")->setText(QStringLiteral("Szef"));
    form.reject();
    EXPECT_EQ(Users("AdminPassword"), stored);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Users"), QStringLiteral("AdminName")));
}

TEST_F(UsersSetupTest, PlainTextFromAnOlderFileIsAcceptedAndStoredHashedOnOk)
{
    ini.WriteString(QStringLiteral("Users"), QStringLiteral("User2Password"), QStringLiteral("druk"));
    form.Load();
    // The old password is asked for and matched against the plain text...
    ChangePassword("User2ChangePassBtn", QStringLiteral("zle"), QStringLiteral("n"), QStringLiteral("n"));
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(Users("User2Password"), QStringLiteral("druk"));
    // ...and an OK without a change still stores it as a digest.
    form.accept();
    EXPECT_TRUE(IsPasswordHash(Users("User2Password")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("druk"), Users("User2Password")));
}

TEST(PasswordDlg, OldPasswordAndRepetitionAreChecked)
{
    ScopedRecordingPrompter prompter;
    TPasswordDlg dialog;
    dialog.Fill(HashPassword(QStringLiteral("abc")));
    auto* old = dialog.findChild<QLineEdit*>(QStringLiteral("OldPasswordEdit"));
    auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("NewPasswordEdit"));
    auto* confirm = dialog.findChild<QLineEdit*>(QStringLiteral("ConfirmPasswordEdit"));
    EXPECT_EQ(typed->echoMode(), QLineEdit::Password);
    old->setText(QStringLiteral("abc"));
    typed->setText(QStringLiteral("x1"));
    confirm->setText(QStringLiteral("x2"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    confirm->setText(QStringLiteral("x1"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.NewPassword(), QStringLiteral("x1"));
    EXPECT_EQ(prompter->prompts.size(), 1u);

    // An account without a password asks for no old one.
    dialog.Fill(QString());
    EXPECT_TRUE(old->isHidden());
}

}  // namespace
