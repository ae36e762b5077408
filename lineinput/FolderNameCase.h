#pragma once
// The folder command's spelling of a chosen folder: each name part starting with a capital and
// going on in lower case, where the file system still finds the same folder under that spelling
// (on a case-sensitive file system the folder keeps the name it has).
#include <QString>

QString FolderNameCase(const QString& folder);
