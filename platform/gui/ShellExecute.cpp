/*
 * Opens an existing file or folder through QDesktopServices, handing it a percent-encoded file URL
 * built from the path's bytes.
 */
#include "platform/gui/ShellExecute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDesktopServices>

namespace platform {

QUrl LocalFileUrl(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return {};
    absolute = std::string(cwd) + "/" + absolute;
  }
  // Every byte except unreserved characters and "/" is percent-encoded, so "a b" becomes "a%20b"
  // and bytes that are not UTF-8 survive.
  QByteArray encoded = QByteArray::fromStdString(absolute).toPercentEncoding("/");
  return QUrl::fromEncoded(QByteArrayLiteral("file://") + encoded, QUrl::StrictMode);
}

int32_t ShellExecuteOpen(QWidget*, const std::string& file, const std::string&, int) {
  struct stat st;
  // A missing or empty path returns SE_ERR_FNF before any URL is built.
  if (file.empty() || stat(file.c_str(), &st) != 0) return SE_ERR_FNF;
  QUrl url = LocalFileUrl(file);
  if (!url.isValid()) return SE_ERR_FNF;
  return QDesktopServices::openUrl(url) ? kShellExecuteOk : SE_ERR_NOASSOC;
}

}  // namespace platform
