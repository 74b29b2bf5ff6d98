#pragma once
#include <QString>
#include <QStringList>

// An INI file read and written key by key, never cached, with the semantics
// of the Windows profile functions: section and key names compare without
// regard to case, one level of surrounding quotes is stripped on read,
// booleans are written 1/0 and read false only for "0", and a missing key
// gives the caller's default. Every write replaces the file atomically.
// Files written on Windows (Windows-1250) are read; writes are UTF-8.
struct IniValue {
    QString section, key, value;
};

class TIniFile {
public:
    explicit TIniFile(QString path) : m_path(std::move(path)) {}
    // "norvex.ini" in the program folder.
    static TIniFile Program();
    static QString ProgramIniPath();

    const QString& FileName() const { return m_path; }

    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;  // key names in file order
    QStringList ReadSections() const;

    // Each returns false when the file could not be written; the old file
    // is then left as it was.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    // Several keys in one rewrite of the file: all of them or none.
    bool WriteValues(const QList<IniValue>& values);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);
    // Why the last write that returned false failed.
    const QString& ErrorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

// Start-up housekeeping of the program folder: an "nvxmark.ini" left by an
// old installation becomes "norvex.ini" (only when that name is free).
void MigrateOldSettingsFile();
