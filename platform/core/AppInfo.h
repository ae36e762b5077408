#pragma once
// The application object's facts: the folder of the running program and its file name, and the
// user's special folders.
#include <string>

namespace platform {

// Folder of the running binary, without a trailing separator ("" when it cannot be found).
std::string ProgramFolder();
// File name of the running binary without folder ("dateisuche").
std::string ExecutableBaseName();

// The special folders the system asks for by their shell numbers.
constexpr int kFolderAppData = 0x1A;   // $XDG_CONFIG_HOME, else ~/.config
constexpr int kFolderPersonal = 0x05;  // the home folder
constexpr int kFolderDesktop = 0x10;   // $XDG_DESKTOP_DIR is not read: ~/Desktop
// The folder's path without a trailing separator, or "" for an unknown number or no home.
std::string SpecialFolder(int number);

}  // namespace platform
