// Start-up and closing of F_SONDRL: the two INI files, the last inputs, the text history, the
// recent folders and the folder from the command line.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <charconv>
#include <cstdio>

#include "dirreader/CBApiDir.h"
#include "lineinput/CBLineIn.h"
#include "platform/core/AppInfo.h"
#include "recent/LastFileMenu.h"
#include "recent/QtMenuArray.h"
#include "search/app/AppPaths.h"
#include "search/results/ResultList.h"
#include "search/window/Conditions.h"
#include "search/window/F_SONDRL.h"
#include "search/window/LineText.h"
#include "search/window/PictureBox.h"
#include "search/window/PlacesPreview.h"
#include "search/window/Twips.h"
#include "support/MinMax.h"
#include "support/Paths.h"
#include "support/ini/IniStorage.h"
#include "support/listview/SystemImageLists.h"

namespace {
constexpr double kWindowPlace = 900;  // left and top edge in twips
constexpr const char* kStartFolder = "/";

constexpr int kHistoryEntries = 48;
constexpr int kRecentFolders = 24;
constexpr const char* kHistorySection = "SearchCache";
constexpr const char* kRecentSection = "Files";
constexpr const char* kLastSection = "Last";
// Where else the text is looked for: "1" or "0"; none kept yet: the design's default.
constexpr const char* kDocumentsKey = "Documents";
constexpr const char* kArchivesKey = "Archives";
// The processor time one document may take, whole seconds from 1 to kMostDocumentSeconds.
constexpr const char* kDocumentSecondsKey = "DocumentSeconds";

// INI keys that number entries: the 1-based position with two digits.
std::string EntryKey(int position) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d", position);
  return key;
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The forms of the application: its top-level windows (menus and other popups are no forms).
int LoadedForms() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Window || type == Qt::Dialog) ++count;
  }
  return count;
}
}  // namespace

void F_SONDRL::Load() {
  m_IsMainWindow = LoadedForms() == 1 ? 1 : 0;
  m_SettingsIniFile = UserDataFolder("Search") + platform::ExecutableBaseName() + ".ini";
  m_HistoryIniFile = m_options.historyIniFile.empty()
                         ? HistoryIniFileFor(AppFileName("ini", ""), m_SettingsIniFile)
                         : m_options.historyIniFile;

  // The frame is measured again once the window is shown (MeasureFrame).
  MeasureFrame();

  m_C1->setFrameShape(QFrame::NoFrame);
  m_C2->setFrameShape(QFrame::NoFrame);
  move(TwipsToPixelsX(kWindowPlace), TwipsToPixelsY(kWindowPlace));
  window::SetPathText(m_txtpat, kStartFolder);
  m_results->InitResultList();
  ArrangeWindow(ArrangeMode::Collapse);

  m_FM = std::make_unique<LastFileMenu>();
  m_FM->RequestMenuName = [this](MenuArray*& mnu) { mnu = m_mnuPat.get(); };
  m_FM->MenuItemClick = [this](int32_t&, int32_t&, std::string& fn) {
    window::SetPathText(m_txtpat, fn);
  };
  m_FM->InitClass(this, 1, kRecentFolders, -1);
  m_FM->SetFilePathTyp(1);
  m_FM->SetFileDisplayStyle(1);
  m_FM->LoadFromINI(m_HistoryIniFile, kRecentSection);
  LoadTextHistory();
  LoadLastInputs();
  m_places->LoadSettings(m_SettingsIniFile);
  m_conditions->LoadSettings(m_SettingsIniFile);

  const std::string folder = StripQuotes(m_options.commandLine, 3);
  if (FolderExists(folder)) window::SetPathText(m_txtpat, folder);
}

void F_SONDRL::QueryUnload() {
  m_FM->SaveToINI(m_HistoryIniFile, kRecentSection);
  SaveTextHistory();
  SaveLastInputs();
  m_places->SaveSettings(m_SettingsIniFile);
  m_conditions->SaveSettings(m_SettingsIniFile);
  m_settingsSaved = true;
}

void F_SONDRL::Unload() {
  if (m_IsMainWindow == 1) emit ProgramEnds();
}

void F_SONDRL::closeEvent(QCloseEvent* event) {
  // Closing is never refused, but a run in progress must unwind first: its handler still uses the
  // window. Save now, end the walk, and close for real when the Start handler has returned.
  if (!m_settingsSaved) QueryUnload();
  if (m_running) {
    m_closePending = true;
    m_AD->SetCancel(true);
    event->ignore();
    return;
  }
  DetachSystemImageList(lvErg(), false);
  event->accept();
  m_settingsSaved = false;  // a window shown again saves again when it closes
  Unload();
}

void F_SONDRL::LoadLastInputs() {
  m_txtFnam->SetText(FromUtf8(ReadIniValue(m_SettingsIniFile, kLastSection, "FN", "")));
  window::SetPathText(m_txtpat, ReadIniValue(m_SettingsIniFile, kLastSection, "PT", ""));
  m_txtsfor->SetText(FromUtf8(ReadIniValue(m_SettingsIniFile, kLastSection, "SF", "")));
  const std::pair<QCheckBox*, const char*> boxes[] = {{m_chkDocuments, kDocumentsKey}, {m_chkArchives, kArchivesKey}};
  for (const auto& [box, key] : boxes) {
    const std::string kept = ReadIniValue(m_SettingsIniFile, kLastSection, key, "");
    if (kept == "1" || kept == "0") box->setChecked(kept == "1");
  }
  const std::string seconds = ReadIniValue(m_SettingsIniFile, kLastSection, kDocumentSecondsKey, "");
  uint32_t n = 0;
  const auto read = std::from_chars(seconds.data(), seconds.data() + seconds.size(), n);
  const bool valid = read.ec == std::errc() && read.ptr == seconds.data() + seconds.size();
  m_documentSeconds = valid && n >= 1 && n <= kMostDocumentSeconds ? n : extract::kDocumentSeconds;
}

void F_SONDRL::SaveLastInputs() {
  // The folder keeps its exact bytes. An empty line is not written: the value stored before stays.
  const std::pair<std::string, const char*> lines[] = {{Utf8(m_txtFnam->Text()), "FN"},
                                                       {window::PathText(m_txtpat), "PT"},
                                                       {Utf8(m_txtsfor->Text()), "SF"}};
  for (const auto& [text, key] : lines)
    if (!text.empty()) WriteIniValue(m_SettingsIniFile, kLastSection, key, text);
  WriteIniValue(m_SettingsIniFile, kLastSection, kDocumentsKey, m_chkDocuments->isChecked() ? "1" : "0");
  WriteIniValue(m_SettingsIniFile, kLastSection, kArchivesKey, m_chkArchives->isChecked() ? "1" : "0");
  WriteIniValue(m_SettingsIniFile, kLastSection, kDocumentSecondsKey, std::to_string(m_documentSeconds));
}

void F_SONDRL::LoadTextHistory() {
  for (int i = 1; i <= kHistoryEntries; ++i) {
    const std::string s = ReadIniValue(m_HistoryIniFile, kHistorySection, EntryKey(i), "");
    if (!s.empty()) m_txtsfor->AddItem(FromUtf8(s));
  }
}

void F_SONDRL::SaveTextHistory() {
  ClearIniSection(m_HistoryIniFile, kHistorySection);
  const int n = MinOf({m_txtsfor->ListCount(), kHistoryEntries});
  for (int i = 0; i < n; ++i)
    WriteIniValue(m_HistoryIniFile, kHistorySection, EntryKey(i + 1), Utf8(m_txtsfor->List(i)));
}
