#pragma once
// The three operator accounts of section [Users] of the settings file.
// Passwords are held in their stored form (a digest, empty, or plain text
// left by an older file); writing hashes any plain text.
#include <QString>

class TIniFile;

struct TUserAccounts {
    QString AdminName = QStringLiteral("Administrator");
    QString AdminPassword;
    QString User1Name = QStringLiteral("Projektujący");
    QString User1Password;
    bool User1Active = false;
    bool User1MayPrint = true;
    QString User2Name = QStringLiteral("Drukujący");
    QString User2Password;
    bool User2Active = false;
};

TUserAccounts ReadUserAccounts(const TIniFile& ini);
// All nine keys in one rewrite of the file; false when it failed.
bool WriteUserAccounts(TIniFile& ini, const TUserAccounts& accounts);
