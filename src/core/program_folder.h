#pragma once
#include <QString>

// The program folder holds "norvex.ini", the language resource override and,
// by default, labels, pictures and databases:
//  - $TAGORA_HOME when set;
//  - otherwise the folder of the executable, when the program runs from
//    where it was built or unpacked and may write there;
//  - otherwise, for a program installed system-wide (its data folder sits
//    beside its bin folder, or its own folder cannot be written), the
//    user's "$XDG_CONFIG_HOME/tagora" (~/.config/tagora), made on first use.
QString ProgramFolder();
// Absolute path of a file in the program folder.
QString ProgramFile(const QString& name);
