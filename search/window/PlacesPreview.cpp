/*
 * Joins the result list, the places pane and a PlacesWorker: the list moves into a vertical
 * splitter above the hidden pane. While the pane is shown, each change to the chosen row cancels
 * the running job, bumps m_job and starts a new PlacesJob for that row. The worker hands batches
 * over on its own thread; they are queued onto this object's thread, and Take drops any batch
 * whose job is no longer m_job. NewRun clears m_rows, so rows are remembered after it, and it
 * keeps the criteria that later jobs read. The wanted flag and the number of context lines are
 * read from and written to the settings file's Places section.
 */
#include "search/window/PlacesPreview.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <algorithm>

#include "search/results/ResultList.h"
#include "search/window/PlaceTexts.h"
#include "search/window/PlacesPane.h"
#include "search/window/PlacesWorker.h"
#include "support/ini/IniStorage.h"

namespace window {

namespace {
constexpr const char* kSection = "Places";
constexpr const char* kShownKey = "Shown";
constexpr const char* kContextKey = "Context";
// The context lines read from the settings file are clamped to [0, kMostContext]; 1 is used when
// the key is missing.
constexpr unsigned kDefaultContext = 1;
constexpr unsigned kMostContext = 5;
// Passed to each job as its most places; a file with more ends in MorePlaces.
constexpr size_t kMostPlaces = 1000;
// The share of the list's height the pane takes when it first appears.
constexpr int kListShare = 55, kPaneShare = 45;

QString Q(const char* text) { return QString::fromUtf8(text); }
}  // namespace

PlacesPreview::PlacesPreview(QWidget* window, platform::ListView* list, QPushButton* button)
    : m_window(window), m_list(list), m_split(new QSplitter(Qt::Vertical, list->parentWidget())),
      m_pane(new PlacesPane), m_button(button) {
  m_split->setObjectName(QStringLiteral("lvErgSplit"));
  // The splitter takes the list's geometry before addWidget reparents the list, so it fills the
  // place the list leaves in its frame.
  m_split->setGeometry(list->geometry());
  // Neither side can be dragged down to nothing.
  m_split->setChildrenCollapsible(false);
  m_split->addWidget(list);
  m_split->addWidget(m_pane);
  m_split->setStretchFactor(0, kListShare);
  m_split->setStretchFactor(1, kPaneShare);
  m_pane->hide();
  // Set before this object connects to ContextChanged, so the change does not reach it.
  m_pane->ContextBox()->setValue(static_cast<int>(m_contextLines));

  // The queued call holds the batch's shared_ptr, so the batch lives until Take runs on the
  // window's thread.
  m_worker = std::make_unique<PlacesWorker>([this](std::shared_ptr<PlacesBatch> batch) {
    // On the worker's thread: the pane takes the batch on the window's.
    QMetaObject::invokeMethod(this, [this, batch] { Take(*batch); }, Qt::QueuedConnection);
  });

  connect(m_button, &QPushButton::clicked, this, [this](bool checked) { SetWanted(checked); });
  // F3 has the shortcut's default window context, so it works anywhere in the window.
  auto* toggle = new QShortcut(QKeySequence(Qt::Key_F3), window);
  connect(toggle, &QShortcut::activated, this, &PlacesPreview::Toggle);
  // F4 moves through the hits only where the list or the pane has the focus; elsewhere it stays
  // the key that opens a combo's list.
  for (QWidget* where : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_pane->TextView())}) {
    auto* next = new QShortcut(QKeySequence(Qt::Key_F4), where, nullptr, nullptr, Qt::WidgetShortcut);
    connect(next, &QShortcut::activated, m_pane, &PlacesPane::NextHit);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), where, nullptr, nullptr, Qt::WidgetShortcut);
    connect(previous, &QShortcut::activated, m_pane, &PlacesPane::PreviousHit);
  }

  // Both signals lead to SelectionChanged, which restarts only when the chosen row differs from
  // m_shownRow.
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PlacesPreview::SelectionChanged);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &PlacesPreview::SelectionChanged);
  connect(m_pane, &PlacesPane::OpenRequested, this, &PlacesPreview::OpenShownFile);
  connect(m_pane, &PlacesPane::ContextChanged, this, [this](int lines) {
    // A new number of context lines changes every place's lines, so the shown row is read again.
    m_contextLines = static_cast<unsigned>(lines);
    if (Shown()) Restart();
  });
}

PlacesPreview::~PlacesPreview() {
  // No batch may be posted once the preview is gone.
  m_worker.reset();
}

void PlacesPreview::NewRun(const SearchCriteria& criteria, TextMode mode, DocumentReaderFactory documents) {
  m_run = std::make_shared<PlacesRun>(PlacesRun{criteria, mode, std::move(documents)});
  m_rows.clear();
  // Cancelling and bumping m_job drop any batch of the old run still in the queue; setting
  // m_shownRow to 0 makes the next selection restart even for the same row id.
  m_worker->Cancel();
  ++m_job;
  m_shownRow = 0;
  if (Shown()) {
    m_pane->SetFile({});
    m_pane->Clear(Q(kNoteNoRow));
  }
}

void PlacesPreview::Remember(const platform::ListItem& row, const dirreader::FoundEntry& entry) {
  // Rows are keyed by Param; a later entry with the same Param replaces the earlier one.
  if (!row.IsNothing()) m_rows[row.Param()] = entry;
}

void PlacesPreview::Toggle() { SetWanted(!m_wanted); }

void PlacesPreview::SetWanted(bool shown) {
  m_wanted = shown;
  ShowOrHide();
}

void PlacesPreview::SetWindowExpanded(bool expanded) {
  m_expanded = expanded;
  ShowOrHide();
}

void PlacesPreview::ShowOrHide() {
  m_button->setChecked(m_wanted);
  // The button has been synced above even when the pane's visibility already matches.
  if (Shown() == m_pane->isVisibleTo(m_split)) return;
  if (Shown()) {
    m_pane->show();
    const int height = m_split->height();
    // E.g. a splitter 400 pixels high is split 220 for the list and 180 for the pane.
    m_split->setSizes({height * kListShare / 100, height * kPaneShare / 100});
    Restart();
  } else {
    // Nothing is read for a pane no one sees.
    m_pane->hide();
    m_worker->Cancel();
    ++m_job;
    m_shownRow = 0;
    m_pane->SetFile({});
    m_pane->Clear();
  }
}

platform::ListItem PlacesPreview::SelectedRow() const {
  platform::ListItem row = m_list->SelectedItem();
  if (!row.IsNothing()) return row;
  auto items = m_list->ListItems();
  // Item indexes run from 1 to Count.
  for (int i = 1; i <= items.Count(); ++i)
    if (items.Item(i).Selected()) return items.Item(i);
  return {};
}

void PlacesPreview::SelectionChanged() {
  if (!Shown()) return;
  const platform::ListItem row = SelectedRow();
  // With m_shownRow 0 this always restarts, so the first selection after a reset is read even when
  // it has the same id.
  if ((row.IsNothing() ? 0 : row.Param()) == m_shownRow && m_shownRow != 0) return;
  Restart();
}

void PlacesPreview::Restart() {
  m_worker->Cancel();
  ++m_job;
  const platform::ListItem row = SelectedRow();
  m_shownRow = row.IsNothing() ? 0 : row.Param();
  // The path line shows the row before the checks below, so it stays visible above whichever note
  // follows.
  m_pane->SetFile(row.IsNothing() ? std::string() : row.Tag());
  if (row.IsNothing()) return m_pane->Clear(Q(kNoteNoRow));
  if (!m_run) return m_pane->Clear(Q(kNoteNoRun));
  const auto found = m_rows.find(row.Param());
  const dirreader::FoundEntry entry =
      found != m_rows.end() ? found->second : dirreader::FoundEntry::FromTyp(row.Tag(), 0);
  if (entry.IsFolder()) return m_pane->Clear(Q(kNoteFolder));
  // With a content test the count line starts as "0 Fundstellen …"; without one, the note arrives
  // with the first batch.
  m_pane->Clear(m_run->criteria.HasContentTest() ? QString::fromStdString(PlaceCountText(0, false, true)) : QString());

  PlacesJob job;
  job.id = m_job;
  job.entry = entry;
  job.run = m_run;
  job.contextLines = m_contextLines;
  job.mostPlaces = kMostPlaces;
  m_worker->Start(std::move(job));
}

void PlacesPreview::Take(const PlacesBatch& batch) {
  if (batch.job != m_job) return;  // a row no longer selected
  // Without a content test a batch carries the file's first lines instead of places.
  if (!m_run->criteria.HasContentTest()) {
    m_pane->SetNote(Q(batch.gone ? kNoteGone : batch.notText ? kNoteNotText : kNoteFirstLines));
    m_pane->AddPlainLines(batch.firstLines);
    return;
  }
  if (batch.changed) m_pane->MarkChanged();
  if (!batch.places.empty()) m_pane->AddPlaces(batch.places);
  // Until the last batch, places add up and the count keeps its " …".
  if (!batch.finished) return;
  switch (batch.outcome) {
    case places::PlaceOutcome::Done: m_pane->FinishPlaces(false); break;
    case places::PlaceOutcome::MorePlaces: m_pane->FinishPlaces(true); break;
    case places::PlaceOutcome::Changed:
    case places::PlaceOutcome::Unreadable:
      // A changed or unreadable file shows no places: the text collected so far is cleared and
      // replaced by a note, which is kNoteGone when the file has disappeared.
      m_pane->Clear(batch.gone ? Q(kNoteGone) : QString::fromStdString(OutcomeNote(batch.outcome)));
      break;
    // Cancelled leaves the count as it was.
    case places::PlaceOutcome::Cancelled: break;
  }
}

void PlacesPreview::OpenShownFile() {
  // The row is looked up by the id the pane shows, not by the current selection, so a double click
  // opens the file whose lines were clicked.
  const platform::ListItem row(m_list, m_shownRow);
  if (m_shownRow == 0 || row.IsNothing()) return;
  OpenRowFile(m_window, row.Tag());
}

void PlacesPreview::LoadSettings(const std::string& iniFile) {
  const unsigned context = static_cast<unsigned>(
      std::clamp(std::atoi(ReadIniValue(iniFile, kSection, kContextKey, std::to_string(kDefaultContext)).c_str()), 0, static_cast<int>(kMostContext)));
  m_contextLines = context;
  {
    // The blocker keeps this change from reaching ContextChanged and restarting the pane.
    const QSignalBlocker quiet(m_pane->ContextBox());
    m_pane->ContextBox()->setValue(static_cast<int>(context));
  }
  // Only "1" shows the pane; any other value hides it.
  SetWanted(ReadIniValue(iniFile, kSection, kShownKey, "0") == "1");
}

void PlacesPreview::SaveSettings(const std::string& iniFile) const {
  WriteIniValue(iniFile, kSection, kShownKey, m_wanted ? "1" : "0");
  WriteIniValue(iniFile, kSection, kContextKey, std::to_string(m_contextLines));
}

}  // namespace window
