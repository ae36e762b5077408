#pragma once
// A window of the program over temporary files: the settings file goes to a temporary
// XDG_CONFIG_HOME, the history file into the same temporary folder. Reopen() closes the window
// (which saves) and loads a new one over the same files, as a restart of the program does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <vector>

#include "lineinput/CBLineIn.h"
#include "platform/gui/ListView.h"
#include "search/window/F_SONDRL.h"
#include "search/window/StatusLine.h"
#include "tests/common/TestDir.h"
#include "tests/search/window/WindowTestApp.h"

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() {
    WindowTestApp();
    setenv("XDG_CONFIG_HOME", m_config.Folder("config").c_str(), 1);
    // No message box is ever left open: one that a test does not expect fails it.
    platform::SetMessageBoxHook([](const std::string& title, const std::string& text) {
      ADD_FAILURE() << "unexpected message box " << title << ": " << text;
    });
  }
  ~WindowFixture() override {
    platform::SetYieldHook(&window::YieldPump);
    m_window.reset();
  }

  std::string HistoryIni() const { return m_config.Path("dateisuche.ini"); }

  F_SONDRL& Window(const std::string& commandLine = "") {
    if (!m_window) Open(commandLine);
    return *m_window;
  }
  F_SONDRL& Reopen(const std::string& commandLine = "") {
    if (m_window) m_window->close();
    Settle();
    m_window.reset();
    Open(commandLine);
    return *m_window;
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Fills the three lines and presses Start; returns when the run has ended.
  void Search(const std::string& name, const std::string& folder, const std::string& text = "") {
    F_SONDRL& w = Window();
    w.txtFnam()->SetText(QString::fromStdString(name));
    w.txtpat()->SetText(QString::fromStdString(folder));
    w.txtsfor()->SetText(QString::fromStdString(text));
    w.cmdStart()->click();
  }
  // The paths of the rows in list order.
  std::vector<std::string> Rows() {
    std::vector<std::string> tags;
    auto items = Window().lvErg()->ListItems();
    for (int i = 1; i <= items.Count(); ++i) tags.push_back(items.Item(i).Tag());
    return tags;
  }
  std::vector<std::string> SortedRows() {
    std::vector<std::string> tags = Rows();
    std::sort(tags.begin(), tags.end());
    return tags;
  }
  // The rows' paths below folder, without it: the names found, in any order.
  std::set<std::string> RowNamesUnder(const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& p : Rows()) names.insert(p.substr(folder.size() + 1));
    return names;
  }
  std::string Status() { return Window().lblStat()->text().toStdString(); }

  // Runs f once during the next run, at its first yield after Stop became enabled at which when()
  // holds (the first such yield without when), as a click that the user makes while the run
  // goes on.
  void DuringWalk(std::function<void()> f, std::function<bool()> when = {}) {
    F_SONDRL* w = &Window();
    auto pending = std::make_shared<std::function<void()>>(std::move(f));
    platform::SetYieldHook([w, pending, when] {
      if (*pending && w->cmdStop()->isEnabled() && (!when || when())) {
        auto run = std::move(*pending);
        *pending = nullptr;
        run();
      }
      window::PumpEvents();
    });
  }

  // The ways a user ends a run from outside it: Stop, New search and closing the window.
  struct RunEnding {
    const char* action;
    std::function<void(F_SONDRL&)> act;
    bool closes;
  };
  static std::vector<RunEnding> RunEndings() {
    return {
        {"Stop", [](F_SONDRL& w) { QTest::mouseClick(w.cmdStop(), Qt::LeftButton); }, false},
        {"New search", [](F_SONDRL& w) { QTest::mouseClick(w.cmdNew(), Qt::LeftButton); }, false},
        {"close", [](F_SONDRL& w) { w.close(); }, true},
    };
  }

  // Whether a thread of this process holds the file open (the content test is reading it). A
  // check worker has a descriptor table of its own, so every thread's table is looked at.
  static bool IsOpenHere(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
      std::error_code fdError;
      for (const auto& fd : std::filesystem::directory_iterator(task.path() / "fd", fdError)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError) == target) return true;
      }
    }
    return false;
  }

  // The editor that receives the keys of an input line: the combo, or the text box inside the
  // line's frame.
  static QWidget* Editor(CBLineIn* line) {
    if (QWidget* combo = line->ComboControl()) return combo;
    QWidget* inner = line->InnerControl();
    if (inner && !inner->inherits("QLineEdit"))
      if (auto* edit = inner->findChild<QLineEdit*>()) return edit;
    return inner;
  }

  TestDir m_config;

 private:
  void Open(const std::string& commandLine) {
    WindowOptions options;
    options.historyIniFile = HistoryIni();
    options.commandLine = commandLine;
    m_window = std::make_unique<F_SONDRL>(options);
    m_window->show();
    Settle();
  }
  std::unique_ptr<F_SONDRL> m_window;
};
