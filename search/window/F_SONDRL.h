#pragma once
// The main window F_SONDRL: three input lines, the options, the buttons, the result list and the
// status line. A search runs inside the Start button's click handler (SearchRun.cpp); start-up,
// closing and histories are in Settings.cpp; the collapsed and expanded layout in Layout.cpp; the
// events of the input lines, the recent-folders popup and the result list in Wiring.cpp.
#include <QWidget>
#include <array>
#include <string>

#include "platform/core/PropertyStore.h"

class QCheckBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;

namespace window {
class PictureBox;
}

// What the program hands the window besides its stored design.
struct WindowOptions {
  // The file of the text history and the recent folders. Empty: beside the program, named after
  // the executable with ".ini". Tests point it into a temporary folder.
  std::string historyIniFile;
  // The command line after the program name: one optional folder to search in (quotes allowed).
  std::string commandLine;
};

class F_SONDRL : public QWidget {
  Q_OBJECT

 public:
  explicit F_SONDRL(WindowOptions options = {}, QWidget* parent = nullptr);
  ~F_SONDRL() override;

  // Layout: 0 re-layout after a size change, 1 expanded (with results), 2 collapsed (inputs only).
  void ArrangeWindow(int mode);
  bool ResultsShown() const { return m_resultsShown; }
  int NonClientHeight() const { return m_nonClientHeight; }

  // Controls of the window.
  window::PictureBox* C1() const { return m_C1; }
  window::PictureBox* C2() const { return m_C2; }
  window::PictureBox* Cont() const { return m_Cont; }
  QCheckBox* chkSubDir() const { return m_chkSubDir; }
  QCheckBox* chkBin() const { return m_chkBin; }
  QRadioButton* optA(int index) const { return m_optA.at(static_cast<size_t>(index)); }
  QPushButton* cmdStart() const { return m_cmdStart; }
  QPushButton* cmdStop() const { return m_cmdStop; }
  QPushButton* cmdNew() const { return m_cmdNew; }
  QPushButton* cmdS() const { return m_cmdS; }
  QLabel* Image1() const { return m_Image1; }
  QLabel* imgE() const { return m_imgE; }
  QLabel* lblStat() const { return m_lblStat; }
  QMenu* mnuPOP() const { return m_mnuPOP; }

 signals:
  // Unload of the window that was the program's only window at load: the program ends.
  void ProgramEnds();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void C1_Resize();
  void Cont_Resize();
  void RestoreIfMaximizedCollapsed();
  void UpdateMinimumSize();
  // The window's outer size in twips (inner size plus the non-client parts).
  double OuterWidthTwips() const;
  double OuterHeightTwips() const;

  WindowOptions m_options;
  platform::MemoryPropertyStore m_design;

  window::PictureBox* m_C1 = nullptr;
  window::PictureBox* m_C2 = nullptr;
  window::PictureBox* m_Cont = nullptr;
  QWidget* m_txtFnam = nullptr;
  QWidget* m_txtpat = nullptr;
  QWidget* m_txtsfor = nullptr;
  QCheckBox* m_chkSubDir = nullptr;
  QCheckBox* m_chkBin = nullptr;
  std::array<QRadioButton*, 4> m_optA{};
  QPushButton* m_cmdStart = nullptr;
  QPushButton* m_cmdStop = nullptr;
  QPushButton* m_cmdNew = nullptr;
  QPushButton* m_cmdS = nullptr;
  QLabel* m_Image1 = nullptr;
  QWidget* m_lvErg = nullptr;
  QLabel* m_lblStat = nullptr;
  QLabel* m_imgE = nullptr;
  QMenu* m_mnuPOP = nullptr;
  QAction* m_mnuPat1 = nullptr;

  // Window state of the layout (twips).
  bool m_resultsShown = false;
  int m_nonClientHeight = 0;
  int m_nonClientWidth = 0;
  bool m_arranging = false;
};
