// Wiring of F_SONDRL: Enter in the input lines, the buttons of the name and folder lines, the
// recent-folders popup, the text history rules, the context menu of the result list (by the right
// button or the keyboard) and Esc for Stop.
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include "lineinput/CBLineIn.h"
#include "platform/gui/ListView.h"
#include "recent/LastFileMenu.h"
#include "recent/QtMenuArray.h"
#include "search/results/ResultList.h"
#include "search/window/F_SONDRL.h"
#include "search/window/LineText.h"
#include "support/LeadingNumber.h"
#include "support/Paths.h"
#include "support/dialogs/FileDialogs.h"
#include "support/listview/ListStyles.h"
#include "search/window/StatusLine.h"
#include "support/shell/ShellContextMenu.h"

using window::PathText;

namespace {
constexpr short kKeyEnter = 13;
constexpr short kRightButton = 2;
constexpr const char* kUnusedMenuCaption = "@";
}  // namespace

void F_SONDRL::ConnectEvents() {
  connect(m_cmdStart, &QPushButton::clicked, this, &F_SONDRL::cmdStart_Click);
  connect(m_cmdStop, &QPushButton::clicked, this, &F_SONDRL::cmdStop_Click);
  connect(m_cmdNew, &QPushButton::clicked, this, &F_SONDRL::cmdNew_Click);
  connect(m_cmdS, &QPushButton::clicked, m_results, &ResultList::CopyPathsToClipboard);
  connect(m_lblStat, &window::StatusLine::Clicked, this, &F_SONDRL::lblStat_Click);

  auto enterStarts = [this](short& KeyAscii) {
    if (KeyAscii == kKeyEnter) PressStart();
  };
  connect(m_txtFnam, &CBLineIn::KeyPress, this, enterStarts);
  connect(m_txtpat, &CBLineIn::KeyPress, this, enterStarts);
  connect(m_txtsfor, &CBLineIn::ComboKeyPress, this, enterStarts);
  connect(m_txtFnam, &CBLineIn::ButtonClicked, this, &F_SONDRL::txtFnam_ButtonClicked);
  connect(m_txtpat, &CBLineIn::AfterButtonClicked, this, &F_SONDRL::txtpat_AfterButtonClicked);
  connect(m_txtpat, &CBLineIn::ButtonRightClick, this,
          [this](short& Button, short&, float&, float&) { txtpat_ButtonRightClick(Button); });
  connect(m_txtsfor, &CBLineIn::Click, this, &F_SONDRL::txtsfor_Click);
  connect(m_txtsfor, &CBLineIn::LostFocusCombo, this, &F_SONDRL::txtsfor_LostFocusCombo);

  m_mnuPat->Click = [this](int32_t index) { m_FM->SelectItem(index); };
  connect(lvErg(), &platform::ListView::MouseUp, this,
          [this](int button, int, double x, double y) { lvErg_MouseUp(button, x, y); });
  connect(lvErg(), &platform::ListView::ContextMenuKey, this, &F_SONDRL::lvErg_ContextMenuKey);
}

void F_SONDRL::keyPressEvent(QKeyEvent* event) {
  // Keys reach the window when the control that has the focus left them, so a line input has
  // raised its own key events for Esc before.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_cmdStop->isEnabled()) {
    m_cmdStop->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void F_SONDRL::PressStart() {
  // A disabled button ignores the press; cmdStart_Click guards against a run inside a run too.
  m_cmdStart->click();
}

void F_SONDRL::txtFnam_ButtonClicked() {
  const QString name = m_txtFnam->Text();
  const QString folder = m_txtpat->Text();
  const QString chosen = AskOpenFile(this, QStringLiteral("Datei wählen:"), folder, name);
  if (chosen.isEmpty()) return;
  m_txtFnam->SetText(window::DisplayPath(FileNamePart(QFile::encodeName(chosen).toStdString())));
}

void F_SONDRL::txtpat_AfterButtonClicked() { m_FM->AppendItem(PathText(m_txtpat)); }

void F_SONDRL::txtpat_ButtonRightClick(short button) {
  if (button != kRightButton) return;
  if (m_mnuPat->Caption(1) == kUnusedMenuCaption) return;
  // With no recent folder every entry is hidden; an empty popup would only flicker.
  if (m_FM->GetVisibleCount() == 0) return;
  m_mnuPOP->popup(QCursor::pos());
}

void F_SONDRL::txtsfor_LostFocusCombo() {
  const QString text = m_txtsfor->Text();
  if (text.isEmpty()) return;
  for (int i = 0; i < m_txtsfor->ListCount(); ++i)
    if (m_txtsfor->List(i) == text) return;
  m_txtsfor->AddItem(text, 0);
}

void F_SONDRL::txtsfor_Click() {
  const int k = m_txtsfor->ListIndex();
  if (k < 1) return;  // the top entry, or none
  const QString text = m_txtsfor->List(k);
  m_txtsfor->RemoveItem(k);
  if (!text.isEmpty()) m_txtsfor->AddItem(text, 0);
  m_txtsfor->SetListIndex(0);
}

void F_SONDRL::lvErg_MouseUp(int button, double x, double y) {
  if (button != kRightButton) return;
  ShowSelectionMenu(static_cast<int32_t>(RoundHalfEven(x)), static_cast<int32_t>(RoundHalfEven(y)));
}

void F_SONDRL::lvErg_ContextMenuKey(double x, double y) {
  ShowSelectionMenu(static_cast<int32_t>(RoundHalfEven(x)), static_cast<int32_t>(RoundHalfEven(y)));
}

void F_SONDRL::ShowSelectionMenu(int32_t x, int32_t y) {
  platform::ListView* list = lvErg();
  if (SelectedCount(*list) <= 0) return;
  // The menu covers files of one folder: the first selected row's. Rows of other folders, and
  // rows whose file has gone, are deselected. The folders are compared as the menu compares them,
  // byte for byte: a row the window keeps is a file the menu acts on, and no other.
  std::vector<std::string> paths;
  auto items = list->ListItems();
  for (int i = 1; i <= items.Count(); ++i) {
    platform::ListItem row = items.Item(i);
    if (!row.Selected()) continue;
    const std::string p = row.Tag();
    if (paths.empty()) {
      paths.push_back(p);
      continue;
    }
    if (SameParentFolder(p, paths.back()) && FileExists(p)) {
      paths.push_back(p);
    } else {
      row.SetSelected(false);
    }
  }
  ShowShellContextMenu(this, list, paths, x, y);
}
