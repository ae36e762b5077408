// The search run of F_SONDRL: Start, Stop and New search, and the handlers of the directory
// reader's events. A run takes place entirely inside the Start button's click handler; the
// window stays responsive through the yields of the walk (per folder) and of the matcher.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <new>

#include "dirreader/CBApiDir.h"
#include "lineinput/CBLineIn.h"
#include "platform/core/Hooks.h"
#include "search/engine/NameHint.h"
#include "search/engine/ContentCheckRun.h"
#include "search/engine/SearchCriteria.h"
#include "search/engine/SearchRequest.h"
#include "search/results/ResultList.h"
#include "search/window/Conditions.h"
#include "search/window/F_SONDRL.h"
#include "search/window/LineText.h"
#include "search/window/PlacesPreview.h"
#include "search/window/QtHooks.h"
#include "search/window/StatusLine.h"
#include "search/window/UnreadableList.h"
#include "support/Paths.h"

using window::PathText;
using window::SetPathText;

namespace {
constexpr int kMaxResultRows = 1499;
// The folder searched when the folder line names none: the one drive root.
const std::string kDefaultFolder = "/";
const std::string kDefaultPattern = "*.*";
}  // namespace

void F_SONDRL::cmdStart_Click() {
  // Enter in an input line presses Start from code, also while a run is going on (through a
  // yield); a run never starts inside another.
  if (m_running) return;
  // The pane "Weitere Bedingungen": a value it cannot read is named in a message, and nothing runs.
  std::optional<dirreader::EntryFilter> filter = m_conditions->FilterForRun();
  if (!filter) return;
  m_running = true;
  m_cancelRequested = false;

  std::string pattern = PathText(m_txtFnam);
  if (pattern.empty()) {
    pattern = kDefaultPattern;
    SetPathText(m_txtFnam, pattern);
  }
  std::string folder = PathText(m_txtpat);
  if (!FolderExists(folder)) {
    folder = kDefaultFolder;
    SetPathText(m_txtpat, folder);
  }
  SearchRequest request;
  request.patterns = pattern;
  request.folder = folder;
  request.includeSubfolders = m_chkSubDir->isChecked();
  request.filter = std::move(*filter);
  request.text = m_txtsfor->Text().toUtf8().toStdString();
  request.textMode = static_cast<TextMode>(SelectedOption());
  request.caseSensitive = m_chkBin->isChecked();
  request.content = {m_chkDocuments->isChecked(), m_chkArchives->isChecked(), m_documentSeconds};
  request.threads = m_checkThreads;
  request.limit = kMaxResultRows;
  const SearchCriteria criteria = ApplyRequest(request, *m_AD);
  m_rowLimit = request.limit;
  m_CompareMode = criteria.compareMode;
  m_places->NewRun(criteria, request.textMode, m_documentReaders);
  m_SearchBytes = criteria.searchBytes;
  QString stoppedShort;
  window::UnreadableSummary unreadable;
  try {
    stoppedShort = RunSearch(criteria, request.threads, unreadable);
  } catch (const std::bad_alloc&) {
    // The rows found so far stay; the status says why they are not all.
    stoppedShort = QStringLiteral("zu wenig Speicher");
  }
  m_SearchBytes.clear();

  QString status = QString::number(m_results->lvErg()->ListItems().Count()) + " Dateien gefunden";
  status += unreadable.StatusPart();
  if (!stoppedShort.isEmpty()) status += QStringLiteral(", Suche abgebrochen: ") + stoppedShort;
  // A name without wildcards that the walk found nowhere: most likely every name holding it was meant.
  if (stoppedShort.isEmpty() && m_AD->FileCount() == 0 && m_AD->DirectoryCount() == 0) {
    const std::string wider = WiderNamePatterns(pattern);
    if (!wider.empty()) status += QStringLiteral(" – meinten Sie ") + QString::fromStdString(wider) + QStringLiteral("?");
  }
  SetStatus(status);
  m_lblStat->setToolTip(unreadable.reasons);
  m_unreadable = std::move(unreadable);
  if (!m_unreadable.files.empty()) m_lblStat->setCursor(Qt::PointingHandCursor);
  m_cmdStart->setEnabled(true);
  m_cmdStop->setEnabled(false);
  m_running = false;
  // The window was asked to close during the run; it has saved already and closes now.
  if (m_closePending) close();
}

QString F_SONDRL::RunSearch(const SearchCriteria& criteria, CheckThreads threads,
                           window::UnreadableSummary& unreadable) {
  // The reader hands its entries to the run's content check, which hands the listed ones to Take
  // in walk order. Stop, New search and closing end the check of a large file in the middle, not
  // at its end.
  UnreadableFiles files;
  ContentCheckRun run(*m_AD, criteria, threads, *this, {}, m_documentReaders);
  run.SetUnreadableSink(&files);
  struct Summary {
    const ContentCheckRun& run;
    const UnreadableFiles& files;
    window::UnreadableSummary& out;
    ~Summary() { out = window::SummarizeUnreadable(run.Unreadable(), files); }
  } summary{run, files, unreadable};

  ResetResults();
  ArrangeWindow(ArrangeMode::Expand);
  m_cmdStart->setEnabled(false);
  m_cmdStop->setEnabled(true);

  // A stop, New search or close that came in while the window yielded above would be undone by
  // ReadContens, which starts with Cancel cleared: such a run ends before it walks.
  if (m_cancelRequested) return {};
  m_AD->ReadContens();
  run.Finish();
  // Never a silent partial result: where the system ran out of descriptors or memory, say so.
  const QString shortOf = QStringLiteral("zu wenig Dateideskriptoren oder Speicher bei ");
  if (!m_AD->ReadCutAt().empty()) return shortOf + window::DisplayPath(m_AD->ReadCutAt());
  if (run.OutOfResources()) return shortOf + window::DisplayPath(*run.OutOfResources());
  return {};
}

void F_SONDRL::cmdStop_Click() { m_AD->SetCancel(true); }

void F_SONDRL::cmdNew_Click() {
  m_AD->SetCancel(true);
  for (CBLineIn* line : {m_txtFnam, m_txtpat, m_txtsfor}) line->SetText(QString());
  SetStatus(QString());
  m_lblStat->setToolTip(QString());
  ForgetUnreadable();
  m_cmdStart->setEnabled(true);
  m_cmdStop->setEnabled(false);
  if (isMaximized()) {
    // Back to the place and size the window had before it was maximized; the window system may
    // restore it only later, after the height below, so the geometry is set here too.
    const QRect normal = normalGeometry();
    showNormal();
    if (normal.isValid()) setGeometry(normal);
  }
  ArrangeWindow(ArrangeMode::Collapse);
}

void F_SONDRL::ResetResults() {
  m_cmdStart->setEnabled(true);
  m_cmdStop->setEnabled(false);
  m_lblStat->setToolTip(QString());
  ForgetUnreadable();
  m_results->ClearRows();
  m_results->CreateResultColumns();
}

void F_SONDRL::lblStat_Click() {
  if (m_unreadable.files.empty()) return;
  if (!m_unreadableList) {
    m_unreadableList = new window::UnreadableList(this, m_unreadable);
    m_unreadableList->setAttribute(Qt::WA_DeleteOnClose);
  }
  m_unreadableList->show();
  m_unreadableList->raise();
  m_unreadableList->activateWindow();
}

void F_SONDRL::ForgetUnreadable() {
  m_unreadable = {};
  m_lblStat->unsetCursor();
  if (m_unreadableList) m_unreadableList->close();
}

bool F_SONDRL::Take(dirreader::FoundEntry&& entry) {
  m_places->Remember(m_results->AddResultRow(entry), entry);
  if (m_rowLimit && m_results->lvErg()->ListItems().Count() >= *m_rowLimit && !m_AD->Cancel()) {
    platform::ShowMessage("Suche", "Maximale Anzahl Dateien überschritten !");
    return false;
  }
  return true;
}

void F_SONDRL::AD_StatusChanged(const std::string& nam) {
  // The walk keeps the thread busy, so the label is painted at once rather than at the next idle
  // time. Folders come every few microseconds in a warm tree, though, and the eye sees no more
  // than one text per pump interval: a text that comes sooner after the last one painted waits
  // for the next pump (the timer fires there), and a newer one replaces it meanwhile.
  m_pendingStatus = nam;
  if (!m_statusPainted.isValid() || m_statusPainted.elapsed() >= window::kYieldIntervalMs) {
    ShowPendingStatus();
    m_lblStat->repaint();
  } else if (!m_statusTimer->isActive()) {
    m_statusTimer->start();
  }
}

void F_SONDRL::ShowPendingStatus() {
  m_statusTimer->stop();
  m_lblStat->setText(window::DisplayPath(m_pendingStatus));
  m_statusPainted.start();
}

void F_SONDRL::SetStatus(const QString& text) {
  m_statusTimer->stop();  // a folder still waiting must not overwrite this text
  m_lblStat->setText(text);
}

int F_SONDRL::SelectedOption() const {
  for (int i = 0; i < 4; ++i)
    if (m_optA[static_cast<size_t>(i)]->isChecked()) return i;
  return 0;
}
