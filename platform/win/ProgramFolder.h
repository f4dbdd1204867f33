#pragma once
// The program folder: the folder of the running program, which holds the
// signing library, the language files, the key file and signatures.xml.
#include <QString>

namespace win {

// The folder with a trailing '/'.
QString ProgramFolder();

// Tests point the program folder elsewhere; an empty path ends the override.
void SetProgramFolderOverride(const QString& folder);

}  // namespace win
