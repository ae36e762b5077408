#pragma once
// The main window F_SONDRL: three input lines, the options, the buttons, the result list and the
// status line. A search runs inside the Start button's click handler (SearchRun.cpp); start-up,
// closing and histories are in Settings.cpp; the collapsed and expanded layout in Layout.cpp; the
// events of the input lines, the recent-folders popup and the result list in Wiring.cpp.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dirreader/EntrySink.h"
#include "platform/core/PropertyStore.h"
#include "search/engine/CheckPool.h"
#include "search/engine/Extraction.h"
#include "search/engine/SearchCriteria.h"
#include "search/window/UnreadableText.h"

class CBLineIn;
class LastFileMenu;
class QtMenuArray;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class ResultList;

namespace dirreader {
class CBApiDir;
}
namespace platform {
class ListView;
}
namespace window {
class ApiDirView;
class Conditions;
class PictureBox;
class PlacesPreview;
class StatusLine;
class UnreadableList;
}

// What ArrangeWindow does (its modes 0, 1 and 2).
enum class ArrangeMode : int16_t {
  Relayout = 0,  // after a size change
  Expand = 1,    // to the form with the results
  Collapse = 2,  // to the inputs only
};

// What the program hands the window besides its stored design.
struct WindowOptions {
  // The file of the text history and the recent folders. Empty: beside the program, named after
  // the executable with ".ini". Tests point it into a temporary folder.
  std::string historyIniFile;
  // The command line after the program name: one optional folder to search in (quotes allowed).
  std::string commandLine;
};

// The window is the output of its search runs: the entries a run lists become its rows.
class F_SONDRL : public QWidget, private dirreader::EntrySink {
  Q_OBJECT

 public:
  // Creates the controls from the stored design and runs Load.
  explicit F_SONDRL(WindowOptions options = {}, QWidget* parent = nullptr);
  ~F_SONDRL() override;

  // --- Search run -------------------------------------------------------------------------------
  void cmdStart_Click();
  void cmdStop_Click();
  void cmdNew_Click();
  void ResetResults();
  // A click on the status line: the list of the documents and archives the last run could not
  // read (UnreadableList), when it had any.
  void lblStat_Click();
  // True from the start of a run until its Start handler returns.
  bool Running() const { return m_running; }
  // The search bytes of the run going on; empty between runs.
  const std::string& SearchBytes() const { return m_SearchBytes; }
  int32_t CompareMode() const { return m_CompareMode; }
  // How many files a text search tests at a time; by default the processors the process may use.
  void SetContentThreads(unsigned threads) { m_checkThreads = CheckThreads::Exactly(threads); }
  // Who reads the text of documents; by default the helper processes beside the program.
  void SetDocumentReaders(DocumentReaderFactory readers) { m_documentReaders = std::move(readers); }
  // The helper's processor time one document may use, in seconds (the settings file's
  // "DocumentSeconds").
  uint32_t DocumentSeconds() const { return m_documentSeconds; }

  // --- Layout -----------------------------------------------------------------------------------
  void ArrangeWindow(ArrangeMode mode);
  bool ResultsShown() const { return m_resultsShown; }
  // The outer width below which the window does not go, in twips: 7488, or more where the captions
  // of the check boxes and option buttons need it in the window's font.
  double MinimumWidthTwips() const;
  // Outer minus inner size of the window, in twips.
  int NonClientHeight() const { return m_nonClientHeight; }
  int NonClientWidth() const { return m_nonClientWidth; }

  // --- Settings ---------------------------------------------------------------------------------
  void LoadLastInputs();
  void SaveLastInputs();
  void LoadTextHistory();
  void SaveTextHistory();
  const std::string& HistoryIniFile() const { return m_HistoryIniFile; }
  const std::string& SettingsIniFile() const { return m_SettingsIniFile; }
  bool IsMainWindow() const { return m_IsMainWindow != 0; }

  // --- Wiring -----------------------------------------------------------------------------------
  // The shell context menu for the selected rows of one folder, at (x, y) twips in the list.
  void ShowSelectionMenu(int32_t x, int32_t y);

  // --- Controls ---------------------------------------------------------------------------------
  window::PictureBox* C1() const { return m_C1; }
  window::PictureBox* C2() const { return m_C2; }
  window::PictureBox* Cont() const { return m_Cont; }
  CBLineIn* txtFnam() const { return m_txtFnam; }
  CBLineIn* txtpat() const { return m_txtpat; }
  CBLineIn* txtsfor() const { return m_txtsfor; }
  std::array<CBLineIn*, 3> InputLines() const { return {m_txtFnam, m_txtpat, m_txtsfor}; }
  QCheckBox* chkSubDir() const { return m_chkSubDir; }
  QCheckBox* chkBin() const { return m_chkBin; }
  QRadioButton* optA(int index) const { return m_optA.at(static_cast<size_t>(index)); }
  QCheckBox* chkDocuments() const { return m_chkDocuments; }
  QCheckBox* chkArchives() const { return m_chkArchives; }
  QPushButton* cmdStart() const { return m_cmdStart; }
  QPushButton* cmdStop() const { return m_cmdStop; }
  QPushButton* cmdNew() const { return m_cmdNew; }
  QPushButton* cmdS() const { return m_cmdS; }
  // Shows or hides the preview pane "Fundstellen".
  QPushButton* cmdPlaces() const { return m_cmdPlaces; }
  // Shows or hides the pane "Weitere Bedingungen".
  QPushButton* cmdConditions() const { return m_cmdConditions; }
  QLabel* Image1() const { return m_Image1; }
  dirreader::CBApiDir& AD() const { return *m_AD; }
  // The reader's picture in the button frame.
  window::ApiDirView* ADView() const { return m_ADView; }
  ResultList& Results() const { return *m_results; }
  window::PlacesPreview& Places() const { return *m_places; }
  window::Conditions& Conditions() const { return *m_conditions; }
  platform::ListView* lvErg() const;
  window::StatusLine* lblStat() const { return m_lblStat; }
  QLabel* imgE() const { return m_imgE; }
  QMenu* mnuPOP() const { return m_mnuPOP; }
  QtMenuArray& mnuPat() const { return *m_mnuPat; }
  LastFileMenu& FM() const { return *m_FM; }

 signals:
  // Unload of the window that was the program's only window at load: the program ends.
  void ProgramEnds();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc that no control took (an open list, menu or dialog takes its own): stops a running search.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void ConnectEvents();
  void Load();
  void QueryUnload();
  void Unload();

  void C1_Resize();
  void Cont_Resize();
  void RestoreIfMaximizedCollapsed();
  // The inner height below which the window does not go in its present form (pixels).
  int MinimumInnerHeight() const;
  void UpdateMinimumSize();
  // The height the pane "Weitere Bedingungen" adds to every form of the window while it is shown
  // (pixels; 0 while hidden), and what the window does when the pane or its note come or go.
  int ConditionsRoom() const;
  void ConditionsLayoutChanged();
  // The check boxes and the option buttons, row by row, left to right.
  std::array<std::vector<QWidget*>, 3> OptionRows() const;
  void SpaceOptionRows();
  void MeasureFrame();
  double OuterWidthTwips() const;

  // One search: the reader's walk with the run's content check. Returns why the run stopped short
  // of searching everything (empty when it did not, or when it was stopped).
  // unreadable: the documents and archives that could not be read.
  // The reader is set up for it already (ApplyRequest); threads: those of its content checks.
  QString RunSearch(const SearchCriteria& criteria, CheckThreads threads, window::UnreadableSummary& unreadable);
  // A listed entry of the run, in walk order, once its content check has answered: its row. False
  // at the row limit, which ends the run.
  bool Take(dirreader::FoundEntry&& entry) override;
  // Ends what the window shows of the last run's unreadable files (a new run, New search).
  void ForgetUnreadable();
  void AD_StatusChanged(const std::string& nam);
  void ShowPendingStatus();
  void SetStatus(const QString& text);
  int SelectedOption() const;
  // Enter in an input line.
  void PressStart();
  void txtFnam_ButtonClicked();
  void txtpat_AfterButtonClicked();
  void txtpat_ButtonRightClick(short button);
  void txtsfor_Click();
  void txtsfor_LostFocusCombo();
  void lvErg_MouseUp(int button, double x, double y);
  void lvErg_ContextMenuKey(double x, double y);

  WindowOptions m_options;
  platform::MemoryPropertyStore m_design;

  window::PictureBox* m_C1 = nullptr;
  window::PictureBox* m_C2 = nullptr;
  window::PictureBox* m_Cont = nullptr;
  CBLineIn* m_txtFnam = nullptr;
  CBLineIn* m_txtpat = nullptr;
  CBLineIn* m_txtsfor = nullptr;
  QCheckBox* m_chkSubDir = nullptr;
  QCheckBox* m_chkBin = nullptr;
  std::array<QRadioButton*, 4> m_optA{};
  QCheckBox* m_chkDocuments = nullptr;
  QCheckBox* m_chkArchives = nullptr;
  QPushButton* m_cmdStart = nullptr;
  QPushButton* m_cmdStop = nullptr;
  QPushButton* m_cmdNew = nullptr;
  QPushButton* m_cmdS = nullptr;
  QPushButton* m_cmdPlaces = nullptr;
  QPushButton* m_cmdConditions = nullptr;
  QLabel* m_Image1 = nullptr;
  std::unique_ptr<dirreader::CBApiDir> m_AD;
  window::ApiDirView* m_ADView = nullptr;
  ResultList* m_results = nullptr;
  window::StatusLine* m_lblStat = nullptr;
  QLabel* m_imgE = nullptr;
  QMenu* m_mnuPOP = nullptr;
  std::unique_ptr<QtMenuArray> m_mnuPat;
  std::unique_ptr<LastFileMenu> m_FM;
  std::unique_ptr<window::PlacesPreview> m_places;
  std::unique_ptr<window::Conditions> m_conditions;

  // Run state.
  int32_t m_CompareMode = 1;  // of the last run
  std::string m_SearchBytes;  // of the run going on
  std::optional<long long> m_rowLimit;  // rows that end the run going on (none: no end)
  CheckThreads m_checkThreads;
  DocumentReaderFactory m_documentReaders;
  uint32_t m_documentSeconds = extract::kDocumentSeconds;
  bool m_running = false;
  // What the last run could not read, and its list while that is open.
  window::UnreadableSummary m_unreadable;
  QPointer<window::UnreadableList> m_unreadableList;
  // The reader was cancelled since the current run began (its SearchCanceled event).
  bool m_cancelRequested = false;
  // Closing was asked for during a run: settings are saved, the walk is cancelled, and the window
  // closes when the Start handler has returned.
  bool m_closePending = false;
  bool m_settingsSaved = false;
  // Status line during a walk: the folder text waiting for the next pump, and when the last was
  // shown.
  std::string m_pendingStatus;
  QTimer* m_statusTimer = nullptr;
  QElapsedTimer m_statusPainted;

  // Layout state (twips). Until the window is shown the window system has not told its frame: a
  // title bar with its borders and the two side borders stand in.
  static constexpr int kNominalNonClientHeight = 450;
  static constexpr int kNominalNonClientWidth = 120;
  bool m_resultsShown = false;
  int m_nonClientHeight = kNominalNonClientHeight;
  int m_nonClientWidth = kNominalNonClientWidth;
  bool m_frameMeasured = false;
  bool m_arranging = false;
  // The results frame's place in the design, and the room of the conditions pane the window's
  // height holds now (pixels).
  int m_contDesignTop = 0;
  int m_conditionsRoomHeld = 0;

  // Set at load.
  int16_t m_IsMainWindow = 0;
  std::string m_HistoryIniFile;
  std::string m_SettingsIniFile;
};
