/*
 * Installs itself as the handler for file URLs while alive, and removes that handler afterwards.
 */
#include "tests/common/UrlCatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
