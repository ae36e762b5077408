#pragma once
// The pane "Weitere Bedingungen": what a file must be besides its name and text, as the person
// types it. Changed from a day, changed before a day, at least and at most a size, and folders not
// to go into. Each field left empty sets nothing. The pane only holds the texts; Conditions reads
// them for a run.
#include <QGroupBox>
#include <array>
#include <string>

class QLineEdit;

namespace window {

// The texts of the five fields, as typed.
struct ConditionTexts {
  std::string changedFrom;
  std::string changedBefore;
  std::string minSize;
  std::string maxSize;
  std::string skipFolders;

  bool operator==(const ConditionTexts&) const = default;
};

class ConditionsPane : public QGroupBox {
  Q_OBJECT
 public:
  explicit ConditionsPane(QWidget* parent);

  ConditionTexts Texts() const;
  void SetTexts(const ConditionTexts& texts);

  QLineEdit* ChangedFrom() const { return m_changedFrom; }
  QLineEdit* ChangedBefore() const { return m_changedBefore; }
  QLineEdit* MinSize() const { return m_minSize; }
  QLineEdit* MaxSize() const { return m_maxSize; }
  QLineEdit* SkipFolders() const { return m_skipFolders; }
  // In the order of the keyboard: the two days, the two sizes, the folders.
  std::array<QLineEdit*, 5> Fields() const {
    return {m_changedFrom, m_changedBefore, m_minSize, m_maxSize, m_skipFolders};
  }
  // The caption before a field ("Geändert ab"), as a message names it.
  static QString Caption(const QLineEdit* field);

 signals:
  // The text of a field changed (typed, pasted or set).
  void Changed();

 private:
  QLineEdit* m_changedFrom;
  QLineEdit* m_changedBefore;
  QLineEdit* m_minSize;
  QLineEdit* m_maxSize;
  QLineEdit* m_skipFolders;
};

}  // namespace window
