#pragma once
// Where the program keeps its files: the history file beside the program, the settings file in the
// user's application-data folder, and the cleaning of a folder given on the command line.
#include <string>

// Program folder [+ subfolder] + executable base name + "." + extension. Creates nothing.
std::string AppFileName(const std::string& extension, const std::string& subfolder);

// A folder path ending with the separator: the user's folder `number`, or "" when unknown.
std::string SpecialFolderPath(int number);

// The application-data folder + subfolder (created with every missing level), falling back to the
// application-data folder itself and then to the home folder.
std::string UserDataFolder(const std::string& subfolder);

// The text without enclosing quote characters (' and ") and blanks. flags: 1 left, 2 right.
std::string StripQuotes(const std::string& text, int flags);

// The history file: beside the program where that folder can be written, else the settings file
// (an installed program's folder, such as /usr/bin, is not the user's to write).
std::string HistoryIniFileFor(const std::string& besideProgram, const std::string& settingsFile);
