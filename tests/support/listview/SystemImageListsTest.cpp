/*
 * Checks that AttachSystemImageList gives a ListView the two shared system image lists (small and
 * normal) plus the share-image-lists style, and that DetachSystemImageList takes them away.
 * MessageLog records each LVM_SETIMAGELIST message together with the list's style at that moment,
 * so tests can check that the lists go before the style is cleared. The guard option hooks the
 * list, which shows as its "OldWndProc" property, and keeps the system lists in place until it is
 * unhooked.
 */
#include "support/listview/SystemImageLists.h"

#include <gtest/gtest.h>

#include "platform/gui/ImageList.h"
#include "platform/gui/ListView.h"
#include "platform/gui/SystemIcons.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using namespace platform;

// Records the image list messages that reach a list, with the list's style at that moment.
struct MessageLog : QObject {
  // The first member is the message's wParam, which names the image list slot being set.
  std::vector<std::pair<uintptr_t, uint32_t>> seen;  // (which list, style)
  bool eventFilter(QObject* o, QEvent* e) override {
    if (auto* m = WindowMessage::From(e); m && m->msg == LVM_SETIMAGELIST)
      seen.emplace_back(m->wParam, static_cast<ListView*>(o)->WindowStyle());
    // Returning false lets every event go on to the list; the filter only watches.
    return false;
  }
};

TEST(SystemImageLists, AttachGivesBothSharedListsAndTheShareStyleOnce) {
  GuiTestApp();
  ListView list;
  ASSERT_TRUE(AttachSystemImageList(&list, false));
  EXPECT_EQ(list.SmallIcons(), SystemImageList(true));
  EXPECT_EQ(list.ImageListOf(LVSIL_NORMAL), SystemImageList(false));
  EXPECT_TRUE(list.WindowStyle() & LVS_SHAREIMAGELISTS);
  // StyleWrites counts writes to the window style; a second attach must not add one.
  EXPECT_EQ(list.StyleWrites(), 1);
  ASSERT_TRUE(AttachSystemImageList(&list, false));
  EXPECT_EQ(list.StyleWrites(), 1);  // the style is not written again
  EXPECT_EQ(SystemImageListHandle(1), SystemImageList(true)->Handle());
  EXPECT_EQ(SystemImageListHandle(0), SystemImageList(false)->Handle());
}

TEST(SystemImageLists, DetachTakesTheListsBeforeTheStyle) {
  GuiTestApp();
  ListView list;
  AttachSystemImageList(&list, false);
  MessageLog log;
  list.installEventFilter(&log);
  EXPECT_TRUE(DetachSystemImageList(&list, false));
  ASSERT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(log.seen[0].first, static_cast<uintptr_t>(LVSIL_SMALL));
  EXPECT_EQ(log.seen[1].first, static_cast<uintptr_t>(LVSIL_NORMAL));
  for (auto& s : log.seen) EXPECT_TRUE(s.second & LVS_SHAREIMAGELISTS);  // still shared while they go
  EXPECT_FALSE(list.WindowStyle() & LVS_SHAREIMAGELISTS);
  EXPECT_EQ(list.SmallIcons(), nullptr);
  EXPECT_EQ(list.ImageListOf(LVSIL_NORMAL), nullptr);
}

// A list that was never attached still receives both clearing messages, but its style 0x1 stays.
// The single style write is the test's own SetWindowStyle.
TEST(SystemImageLists, DetachOfANeverAttachedListOnlyClears) {
  GuiTestApp();
  ListView list;
  list.SetWindowStyle(0x1);
  MessageLog log;
  list.installEventFilter(&log);
  EXPECT_TRUE(DetachSystemImageList(&list, false));
  EXPECT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(list.WindowStyle(), 0x1u);
  EXPECT_EQ(list.StyleWrites(), 1);
}

// While guarded, SetImageList with another list returns 0, and clearing the small icons still
// leaves the system list in place. Detaching with the guard unhooks and clears the lists.
// Destroying a list that is still hooked must not fail.
TEST(SystemImageLists, GuardKeepsTheListsUntilUnhooked) {
  GuiTestApp();
  auto list = std::make_unique<ListView>();
  ImageList other(QSize(16, 16));
  ASSERT_TRUE(AttachSystemImageList(list.get(), true));
  EXPECT_TRUE(list->property("OldWndProc").isValid());
  EXPECT_EQ(list->SetImageList(LVSIL_SMALL, other.Handle()), 0);
  list->SetSmallIcons(nullptr);
  EXPECT_EQ(list->SmallIcons(), SystemImageList(true));
  EXPECT_TRUE(DetachSystemImageList(list.get(), true));
  EXPECT_FALSE(list->property("OldWndProc").isValid());
  EXPECT_EQ(list->SmallIcons(), nullptr);
  // A hooked list that is destroyed takes its guard with it.
  AttachSystemImageList(list.get(), true);
  list.reset();
}

}  // namespace
