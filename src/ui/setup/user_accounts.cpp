#include "ui/setup/user_accounts.h"

#include "core/ini_file.h"
#include "ui/setup/password_hash.h"

namespace {

const QString kUsers = QStringLiteral("Users");

QString Bool(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

TUserAccounts ReadUserAccounts(const TIniFile& ini)
{
    const TUserAccounts d;
    TUserAccounts a;
    a.AdminName = ini.ReadString(kUsers, QStringLiteral("AdminName"), d.AdminName);
    a.AdminPassword = ini.ReadString(kUsers, QStringLiteral("AdminPassword"));
    a.User1Name = ini.ReadString(kUsers, QStringLiteral("User1Name"), d.User1Name);
    a.User1Password = ini.ReadString(kUsers, QStringLiteral("User1Password"));
    a.User1Active = ini.ReadBool(kUsers, QStringLiteral("User1Active"), d.User1Active);
    a.User1MayPrint = ini.ReadBool(kUsers, QStringLiteral("User1MayPrint"), d.User1MayPrint);
    a.User2Name = ini.ReadString(kUsers, QStringLiteral("User2Name"), d.User2Name);
    a.User2Password = ini.ReadString(kUsers, QStringLiteral("User2Password"));
    a.User2Active = ini.ReadBool(kUsers, QStringLiteral("User2Active"), d.User2Active);
    return a;
}

bool WriteUserAccounts(TIniFile& ini, const TUserAccounts& a)
{
    return ini.WriteValues({
        {kUsers, QStringLiteral("AdminName"), a.AdminName},
        {kUsers, QStringLiteral("AdminPassword"), StoredPasswordForm(a.AdminPassword)},
        {kUsers, QStringLiteral("User1Name"), a.User1Name},
        {kUsers, QStringLiteral("User1Password"), StoredPasswordForm(a.User1Password)},
        {kUsers, QStringLiteral("User1Active"), Bool(a.User1Active)},
        {kUsers, QStringLiteral("User1MayPrint"), Bool(a.User1MayPrint)},
        {kUsers, QStringLiteral("User2Name"), a.User2Name},
        {kUsers, QStringLiteral("User2Password"), StoredPasswordForm(a.User2Password)},
        {kUsers, QStringLiteral("User2Active"), Bool(a.User2Active)},
    });
}
