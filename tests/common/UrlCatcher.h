#pragma once
// Takes the place of the desktop for "file" URLs while it lives: every URL that the program asks
// the desktop to open is recorded instead of opened.
#include <QObject>
#include <QUrl>
#include <vector>

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher();
  ~UrlCatcher() override;
  std::vector<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};
