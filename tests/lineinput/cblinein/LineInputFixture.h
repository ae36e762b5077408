/*
 * Sets up a CBLineIn with a 400-pixel width as a child of a shown 600 x 300 host. It finds the
 * control's parts by object name and records the signals it raises. Tests reach each part through
 * an accessor that searches the control's children by name, and H() gives the single-line height
 * the layout figures use. EventLog connects to one control and lists signal names in the order
 * they were raised; Take() hands over and clears the list, so a test can check consecutive steps
 * separately.
 */
#pragma once
// A line input on a shown host widget (offscreen), and a log of the events it raises.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lineinput/CBLineIn.h"

// Every event of a control as its name, in the order raised (layout and property events only
// when asked for).
class EventLog {
 public:
  // The connections have no context object, so they live until li is destroyed. The log must
  // therefore outlive any signal li raises.
  explicit EventLog(CBLineIn* li, bool withLayout = false) {
    // add captures this, and each signal lambda holds a copy of add, so all of them append to this
    // log's m_events.
    auto add = [this](const char* name) { m_events.push_back(name); };
    QObject::connect(li, &CBLineIn::AfterButtonClicked, [=] { add("AfterButtonClicked"); });
    QObject::connect(li, &CBLineIn::BeforeButtonClicked, [=] { add("BeforeButtonClicked"); });
    QObject::connect(li, &CBLineIn::AfterButtonClickedFinished,
                     [=] { add("AfterButtonClickedFinished"); });
    QObject::connect(li, &CBLineIn::ButtonClicked, [=] { add("ButtonClicked"); });
    QObject::connect(li, &CBLineIn::Click, [=] { add("Click"); });
    QObject::connect(li, &CBLineIn::Change, [=] { add("Change"); });
    QObject::connect(li, &CBLineIn::DblClick, [=] { add("DblClick"); });
    QObject::connect(li, &CBLineIn::GotFocusText, [=] { add("GotFocusText"); });
    QObject::connect(li, &CBLineIn::GotFocusCombo, [=] { add("GotFocusCombo"); });
    // Reference parameters are accepted only to match the signal's signature. Only the name is
    // recorded.
    QObject::connect(li, &CBLineIn::KeyDown, [=](short&, short&) { add("KeyDown"); });
    QObject::connect(li, &CBLineIn::KeyUp, [=](short&, short&) { add("KeyUp"); });
    QObject::connect(li, &CBLineIn::KeyPress, [=](short&) { add("KeyPress"); });
    QObject::connect(li, &CBLineIn::LostFocusText, [=] { add("LostFocusText"); });
    QObject::connect(li, &CBLineIn::LostFocusCombo, [=] { add("LostFocusCombo"); });
    QObject::connect(li, &CBLineIn::MouseDown, [=](short&, short&, float&, float&) { add("MouseDown"); });
    QObject::connect(li, &CBLineIn::MouseUp, [=](short&, short&, float&, float&) { add("MouseUp"); });
    QObject::connect(li, &CBLineIn::KeyPressBeforeCheck, [=](short&) { add("KeyPressBeforeCheck"); });
    QObject::connect(li, &CBLineIn::CheckBoxChanged, [=](bool&) { add("CheckBoxChanged"); });
    QObject::connect(li, &CBLineIn::LabelClick, [=] { add("LabelClick"); });
    QObject::connect(li, &CBLineIn::LabelDblClick, [=] { add("LabelDblClick"); });
    QObject::connect(li, &CBLineIn::LabelPopMenu, [=](short&) { add("LabelPopMenu"); });
    QObject::connect(li, &CBLineIn::ButtonRightClick,
                     [=](short&, short&, float&, float&) { add("ButtonRightClick"); });
    QObject::connect(li, &CBLineIn::LabelMouseDown,
                     [=](short&, short&, float&, float&) { add("LabelMouseDown"); });
    QObject::connect(li, &CBLineIn::LabelMouseUp,
                     [=](short&, short&, float&, float&) { add("LabelMouseUp"); });
    QObject::connect(li, &CBLineIn::ComboKeyPress, [=](short&) { add("ComboKeyPress"); });
    QObject::connect(li, &CBLineIn::RequestMainForm, [=](QWidget*&) { add("RequestMainForm"); });
    // Redraw and resize events arrive on every layout pass, so they are recorded only on request.
    // Otherwise they would clutter tests that check button or key events.
    if (withLayout) {
      QObject::connect(li, &CBLineIn::BeforeRedraw, [=] { add("BeforeRedraw"); });
      QObject::connect(li, &CBLineIn::AfterRedraw, [=] { add("AfterRedraw"); });
      QObject::connect(li, &CBLineIn::Resize, [=] { add("Resize"); });
    }
  }
  // Returns the recorded names and leaves the log empty for the next step.
  std::vector<std::string> Take() { return std::exchange(m_events, {}); }
  // Counts occurrences without clearing, unlike Take().
  size_t Count(const std::string& name) const {
    return static_cast<size_t>(std::count(m_events.begin(), m_events.end(), name));
  }

 private:
  std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

class LineInputTest : public ::testing::Test {
 protected:
  // The host owns li as its Qt child, so destroying host at the end of the test also deletes li.
  void SetUp() override {
    host = std::make_unique<QWidget>();
    host->resize(600, 300);
    li = new CBLineIn(host.get());
    li->move(0, 0);
    host->show();
    li->show();
    // Only the width is forced. Passing li->height() keeps whatever height the control chose for
    // itself.
    li->resize(400, li->height());
  }

  // findChild searches recursively, so parts moved into the frame (cmd, gry) are still found by
  // name. A missing name yields nullptr.
  template <typename T>
  T* Child(const char* name) const {
    return li->findChild<T*>(QString::fromLatin1(name));
  }
  QLabel* lbl() const { return Child<QLabel>("lbl"); }
  QCheckBox* chk() const { return Child<QCheckBox>("chk"); }
  QLineEdit* txt() const { return Child<QLineEdit>("txt"); }
  QLineEdit* txi() const { return Child<QLineEdit>("txi"); }
  QComboBox* cmb0() const { return Child<QComboBox>("cmb0"); }
  QComboBox* cmb2() const { return Child<QComboBox>("cmb2"); }
  QPlainTextEdit* mem() const { return Child<QPlainTextEdit>("mem"); }
  QLabel* anz() const { return Child<QLabel>("anz"); }
  QFrame* con() const { return Child<QFrame>("con"); }
  QPushButton* cmd() const { return Child<QPushButton>("cmd"); }
  QFrame* gry() const { return Child<QFrame>("gry"); }
  QWidget* shp() const { return Child<QWidget>("shp"); }
  QLabel* img() const { return Child<QLabel>("img"); }
  // The measured line height: the single-line box's smallest height for its font.
  int H() const { return txt()->minimumSizeHint().height(); }
  // Visibility is judged relative to li, so a part counts as shown when li would show it, whatever
  // the host's state.
  bool Shown(QWidget* w) const { return w->isVisibleTo(li); }

  std::unique_ptr<QWidget> host;
  CBLineIn* li = nullptr;
};
