/*
 * Checks through Google Test that HookWindow puts a procedure ahead of a Qt object's own event
 * handling and marks the object with an OldWndProc property, and that UnhookWindow and
 * CallWindowProc restore or reach that handling. The fixture makes one QApplication for the suite,
 * on the offscreen platform unless one is already set, and collects each message box text per test
 * so failures can be checked by their text. Two user event types drive every case: Counter counts
 * both and swallows only kSwallowed, while CountingWidget counts whichever of them reach it.
 */
#include "support/subclass/Subclass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <vector>

#include "platform/core/Hooks.h"

namespace {

// Event types above QEvent::User, so no built-in Qt event is counted by mistake.
const QEvent::Type kPassed = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kSwallowed = static_cast<QEvent::Type>(QEvent::User + 2);

// A window that counts the test events its own handling gets.
class CountingWidget : public QWidget {
 public:
  int own = 0;

 protected:
  // Returns true for both test types so they stop here; other events go on to QWidget.
  bool event(QEvent* e) override {
    if (e->type() == kPassed || e->type() == kSwallowed) {
      ++own;
      return true;
    }
    return QWidget::event(e);
  }
};

class SubclassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the QApplication is made, since the platform is chosen at construction; a value
    // already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "subclass_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    messages.clear();
    // The hook captures this, so TearDown clears it before the fixture goes away.
    platform::SetMessageBoxHook([this](const std::string&, const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  static void Send(QObject* w, QEvent::Type type) {
    QEvent e(type);
    QCoreApplication::sendEvent(w, &e);
  }
  // A procedure that counts what it sees and swallows kSwallowed.
  WindowProc Counter(int& seen) {
    // Returns true only for kSwallowed, keeping it from the widget's own handling; every other
    // event passes uncounted.
    return [&seen](QObject*, QEvent* e) {
      if (e->type() != kPassed && e->type() != kSwallowed) return false;
      ++seen;
      return e->type() == kSwallowed;
    };
  }

  std::vector<std::string> messages;
};

TEST_F(SubclassTest, ProcedureSeesEventsFirstAndMaySwallowThem) {
  CountingWidget w;
  int seen = 0;
  // kPassed goes through both, kSwallowed only through the procedure, giving seen 2 and own 1.
  ASSERT_TRUE(HookWindow(&w, Counter(seen)));
  EXPECT_TRUE(w.property("OldWndProc").isValid());
  Send(&w, kPassed);
  Send(&w, kSwallowed);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(w.own, 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SubclassTest, HookedAtMostOnceAndOneUnhookRestores) {
  CountingWidget w;
  int first = 0, second = 0;
  ASSERT_TRUE(HookWindow(&w, Counter(first)));
  // A second hook still reports success but does not replace the first, so only first counts the
  // swallowed event.
  EXPECT_TRUE(HookWindow(&w, Counter(second)));
  Send(&w, kSwallowed);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(w.own, 0);

  EXPECT_TRUE(UnhookWindow(&w));
  EXPECT_FALSE(w.property("OldWndProc").isValid());
  Send(&w, kSwallowed);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(w.own, 1);
  // Once restored, a second unhook has nothing to remove.
  EXPECT_FALSE(UnhookWindow(&w));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SubclassTest, UnhookOfAWindowNeverHookedIsFalseAndSilent) {
  CountingWidget w;
  EXPECT_FALSE(UnhookWindow(&w));
  EXPECT_FALSE(UnhookWindow(nullptr));
  // A mark that names no hook of ours stays, and unhooking fails.
  w.setProperty("OldWndProc", QVariant::fromValue<quintptr>(0x1234));
  EXPECT_FALSE(UnhookWindow(&w));
  EXPECT_TRUE(w.property("OldWndProc").isValid());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SubclassTest, DestroyedWindowTakesItsHookAlong) {
  auto* w = new CountingWidget;
  int seen = 0;
  // The hook is found as the one child the call adds, so deleting the widget must delete it too.
  QObjectList before = w->children();
  ASSERT_TRUE(HookWindow(w, Counter(seen)));
  QPointer<QObject> hook;
  for (QObject* c : w->children())
    if (!before.contains(c)) hook = c;
  ASSERT_TRUE(hook);
  delete w;
  EXPECT_TRUE(hook.isNull());

  // Destroyed through the event loop, the procedure passes the deferred delete on.
  auto* v = new CountingWidget;
  bool sawDelete = false;
  HookWindow(v, [&sawDelete](QObject*, QEvent* e) {
    if (e->type() == QEvent::DeferredDelete) sawDelete = true;
    return false;
  });
  QPointer<QObject> guard(v);
  v->deleteLater();
  // Runs the deferred delete now; the procedure sees it first and, returning false, lets the
  // widget act on it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sawDelete);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(SubclassTest, ProcedureCanRunTheWindowsOwnHandlingFirstOrUnhookItself) {
  CountingWidget w;
  int ownSeenAfter = -1;
  ASSERT_TRUE(HookWindow(&w, [&](QObject* win, QEvent* e) {
    if (e->type() != kPassed) return false;
    // Runs the widget's own handling from inside the procedure, then unhooks during that call;
    // returning true keeps the event from being handled twice.
    CallWindowProc(win, e);
    ownSeenAfter = w.own;
    UnhookWindow(win);
    return true;
  }));
  Send(&w, kPassed);
  EXPECT_EQ(ownSeenAfter, 1);
  EXPECT_EQ(w.own, 1);  // handled once
  EXPECT_FALSE(w.property("OldWndProc").isValid());
  Send(&w, kPassed);
  EXPECT_EQ(w.own, 2);
  // Flushes pending deferred deletes before the widget dies at scope end.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SubclassTest, FailureShowsTheMessageAndReturnsFalse) {
  // The handle is written in upper-case hex after &H, then a blank CRLF line, the error number and
  // its text.
  EXPECT_EQ(SubclassErrorText(0x1A2B, 0, ""), "Error subclassing window &H1A2B\r\n\r\nErr# 0: ");
  EXPECT_EQ(SubclassErrorText(0xff, 7, "Nicht genügend Speicher"),
            "Error subclassing window &HFF\r\n\r\nErr# 7: Nicht genügend Speicher");

  // A null window fails and is reported with handle 0.
  EXPECT_FALSE(HookWindow(nullptr, [](QObject*, QEvent*) { return false; }));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error subclassing window &H0\r\n\r\nErr# 0: ");

  // A window of another thread cannot be hooked from here; it keeps its own handling.
  QThread other;
  QObject foreign;
  foreign.moveToThread(&other);
  EXPECT_FALSE(HookWindow(&foreign, [](QObject*, QEvent*) { return true; }));
  EXPECT_FALSE(foreign.property("OldWndProc").isValid());
  ASSERT_EQ(messages.size(), 2u);
  // The message uses the object's address as its handle, with error 0.
  EXPECT_EQ(messages[1], SubclassErrorText(reinterpret_cast<quintptr>(&foreign), 0, ""));

  CountingWidget w;
  // An empty procedure also fails and shows a message.
  EXPECT_FALSE(HookWindow(&w, WindowProc()));
  EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
