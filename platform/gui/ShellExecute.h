#pragma once
// ShellExecute "open" on Linux: the desktop opens a file or folder with its program, handed a file
// URL made from the path's exact bytes (QDesktopServices). No command line is ever built.
#include <cstdint>
#include <string>

#include <QUrl>

class QWidget;

namespace platform {

constexpr int SW_SHOWNORMAL = 1;
constexpr int32_t SE_ERR_FNF = 2;
constexpr int32_t SE_ERR_NOASSOC = 31;
constexpr int32_t kShellExecuteOk = 42;  // results above 32 mean success

// A local file URL for a path's bytes; names that are not valid UTF-8 keep their bytes
// percent-encoded. A relative path is taken from the current folder.
QUrl LocalFileUrl(const std::string& path);

// Opens a file; parameters are not passed to documents. Returns a value above 32 on success,
// SE_ERR_FNF when the path does not exist, SE_ERR_NOASSOC when the desktop could not open it.
int32_t ShellExecuteOpen(QWidget* owner, const std::string& file, const std::string& parameters, int show);

}  // namespace platform
