#pragma once
// The window's side of the pane "Weitere Bedingungen": it places the pane's filter on a run, shows
// or hides the pane (F2 and the small button beside "F" in the button frame), and keeps both the
// choice and the fields in the settings file. While the pane is hidden and a condition is set, the
// note "Bedingungen aktiv" beside the status line says so, so that rows are never missing without
// a visible reason; a click on it shows the pane. Where the pane and the note sit is the window's
// layout.
#include <QObject>
#include <optional>
#include <string>

#include "dirreader/EntryFilter.h"

class QPushButton;

namespace window {

class ConditionsPane;
class StatusLine;

class Conditions : public QObject {
  Q_OBJECT
 public:
  // The pane becomes a child of the window, the note one of the status line's parent.
  Conditions(QWidget* window, QPushButton* button, QWidget* statusParent);

  ConditionsPane* Pane() const { return m_pane; }
  StatusLine* Note() const { return m_note; }
  QPushButton* Button() const { return m_button; }

  // F2 and the button.
  void Toggle();
  void SetWanted(bool shown);
  bool Wanted() const { return m_wanted; }
  // The note is wanted: the pane is hidden and a field sets a condition (or holds a text that
  // cannot be read, which stops the search).
  bool NoteWanted() const;

  // The walk's filter for a run. A field whose text is no date or size: a message box names it,
  // the pane is shown with the focus in that field, and there is none (the run must not start).
  std::optional<dirreader::EntryFilter> FilterForRun();

  void LoadSettings(const std::string& iniFile);
  void SaveSettings(const std::string& iniFile) const;

 signals:
  // The pane or the note was shown or hidden: the window lays itself out again.
  void LayoutChanged();

 private:
  void ShowOrHide();

  ConditionsPane* m_pane;
  QPushButton* m_button;
  StatusLine* m_note;
  bool m_wanted = false;
  bool m_noteShown = false;
};

}  // namespace window
