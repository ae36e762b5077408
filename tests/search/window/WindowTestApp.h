#pragma once
// One offscreen QApplication for the window tests, and the hooks a test answers instead of a user:
// message boxes are recorded, never shown.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Hooks.h"
#include "search/window/QtHooks.h"
#include "search/window/QtTranslations.h"
#include "search/window/Twips.h"

inline QApplication& WindowTestApp() {
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* a = new QApplication(argc, argv);
    SetTwipsFromScreen(QGuiApplication::primaryScreen());
    window::InstallQtHooks();
    window::InstallQtTranslations();  // as the program does: German dialogs under a German locale
    return a;
  }();
  return *app;
}

// Records every message box (title, text) while it lives; the box is answered with OK at once.
class MessageRecorder {
 public:
  MessageRecorder() {
    platform::SetMessageBoxHook([this](const std::string& title, const std::string& text) {
      m_messages.emplace_back(title, text);
      if (m_onMessage) m_onMessage();
    });
  }
  ~MessageRecorder() { platform::SetMessageBoxHook(nullptr); }
  const std::vector<std::pair<std::string, std::string>>& Messages() const { return m_messages; }
  void OnMessage(std::function<void()> f) { m_onMessage = std::move(f); }

 private:
  std::vector<std::pair<std::string, std::string>> m_messages;
  std::function<void()> m_onMessage;
};
