#pragma once
#include <QString>

// The program folder holds "norvex.ini", the language resource override and,
// by default, labels, pictures and databases: $TAGORA_HOME when set,
// otherwise the folder of the executable.
QString ProgramFolder();
// Absolute path of a file in the program folder.
QString ProgramFile(const QString& name);
