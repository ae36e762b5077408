#pragma once
// The window's side of the preview pane "Fundstellen": it splits the results frame between the
// result list and the pane, keeps what the run found of each row, and when the pane is shown has
// the places of the selected row's file found in the background (PlacesWorker) and shown as they
// come. The pane is hidden by default and while the window is collapsed; F3 and the small button in
// the button frame show or hide it, and that choice and the context lines are kept in the settings
// file. F4 / Shift+F4 go to the next / previous hit while the focus is in the list or the pane.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "dirreader/FoundEntry.h"
#include "platform/gui/ListView.h"
#include "search/engine/Extraction.h"
#include "search/engine/SearchCriteria.h"

class QPushButton;
class QSplitter;

namespace window {

class PlacesPane;
class PlacesWorker;
struct PlacesBatch;
struct PlacesRun;

class PlacesPreview : public QObject {
  Q_OBJECT
 public:
  // The list moves into a splitter that takes its place in its frame; the button shows or hides
  // the pane.
  PlacesPreview(QWidget* window, platform::ListView* list, QPushButton* button);
  ~PlacesPreview() override;

  // What sits where the list sat: the list, and the pane below it when shown.
  QSplitter* ListArea() const { return m_split; }
  PlacesPane* Pane() const { return m_pane; }
  QPushButton* Button() const { return m_button; }

  // A run begins: its rows are looked for with these criteria, documents read by the run's kind of
  // reader (none: the helper).
  void NewRun(const SearchCriteria& criteria, TextMode mode, DocumentReaderFactory documents = {});
  // A row the run made for an entry.
  void Remember(const platform::ListItem& row, const dirreader::FoundEntry& entry);

  // F3 and the button.
  void Toggle();
  void SetWanted(bool shown);
  bool Wanted() const { return m_wanted; }
  // The window's expanded form: only then can the pane be seen.
  void SetWindowExpanded(bool expanded);
  bool Shown() const { return m_wanted && m_expanded; }
  unsigned ContextLines() const { return m_contextLines; }

  void LoadSettings(const std::string& iniFile);
  void SaveSettings(const std::string& iniFile) const;

 private:
  void ShowOrHide();
  // The row whose places the pane shows: the focused row when it is selected, else the first
  // selected one.
  platform::ListItem SelectedRow() const;
  void SelectionChanged();
  void Restart();
  void Take(const PlacesBatch& batch);
  void OpenShownFile();

  QWidget* m_window;
  platform::ListView* m_list;
  QSplitter* m_split;
  PlacesPane* m_pane;
  QPushButton* m_button;
  std::unique_ptr<PlacesWorker> m_worker;

  std::shared_ptr<const PlacesRun> m_run;
  std::unordered_map<intptr_t, dirreader::FoundEntry> m_rows;
  bool m_wanted = false;
  bool m_expanded = false;
  unsigned m_contextLines = 1;
  // The job whose batches the pane takes; older ones are dropped when they arrive.
  uint64_t m_job = 0;
  // The row the pane shows (0: none).
  intptr_t m_shownRow = 0;
};

}  // namespace window
