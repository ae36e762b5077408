#include "extract/ZipMembers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RecordingSink.h"

namespace {

using extract::MemberRead;
using extract::ZipMembers;

constexpr uint64_t kCap = uint64_t{1} << 30;

std::map<std::string, std::string> EachAlone(int fd) {
  std::map<std::string, std::string> bytes;
  const ZipMembers members(fd);
  for (const auto& name : members.Names()) {
    ZipMembers alone(fd);
    EXPECT_EQ(alone.Slurp(name, kCap, bytes[name]), MemberRead::Read) << name;
  }
  return bytes;
}

// A member has its own bytes whatever order members are asked for in: read where the walk finds
// it, or kept from an earlier walk that passed it.
TEST(ZipMembers, MembersAskedForInAnyOrderHaveTheirBytes) {
  for (const char* file : {"slides.pptx", "notes.odt", "archive.zip", "book.epub"}) {
    SCOPED_TRACE(file);
    OpenFile zip(Fixture(file));
    const std::map<std::string, std::string> alone = EachAlone(zip.Fd());
    std::vector<std::string> names = ZipMembers(zip.Fd()).Names();
    ASSERT_GT(names.size(), 1u);
    std::vector<std::string> backwards(names.rbegin(), names.rend());
    // Every second one first, then the rest backwards: walks forward, back and kept.
    std::vector<std::string> mixed;
    for (size_t i = 0; i < names.size(); i += 2) mixed.push_back(names[i]);
    for (size_t i = names.size(); i-- > 0;)
      if (i % 2 == 1) mixed.push_back(names[i]);
    for (const auto* order : {&names, &backwards, &mixed}) {
      for (bool wanted : {false, true}) {
        ZipMembers members(zip.Fd());
        if (wanted)
          for (const auto& name : *order) members.Want(name);
        for (const auto& name : *order) {
          std::string bytes;
          ASSERT_EQ(members.Slurp(name, kCap, bytes), MemberRead::Read) << name;
          EXPECT_EQ(bytes, alone.at(name)) << name;
        }
        // Asked for again, a member is read again.
        std::string again;
        EXPECT_EQ(members.Slurp(order->front(), kCap, again), MemberRead::Read);
        EXPECT_EQ(again, alone.at(order->front()));
      }
    }
  }
}

// Parts asked for against the zip's order cost one walk when they were wanted ahead, one walk
// each when not: this is what made a presentation's cost grow with the square of its slides.
TEST(ZipMembers, WantedPartsCostOneWalk) {
  OpenFile zip(Fixture("slides.pptx"));
  const std::vector<std::string> names = ZipMembers(zip.Fd()).Names();
  for (bool wanted : {false, true}) {
    ZipMembers members(zip.Fd());
    if (wanted)
      for (const auto& name : names) members.Want(name);
    std::string bytes;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
      ASSERT_EQ(members.Slurp(*name, kCap, bytes), MemberRead::Read);
    EXPECT_EQ(members.Walks(), wanted ? 1u : names.size());
  }
}

// A member too large for the caller is TooLarge, kept or not; missing ones are Missing.
TEST(ZipMembers, CapsAndMissingMembers) {
  OpenFile zip(Fixture("slides.pptx"));
  ZipMembers members(zip.Fd());
  members.Want("[Content_Types].xml");
  std::string bytes;
  EXPECT_EQ(members.Slurp("ppt/presentation.xml", kCap, bytes), MemberRead::Read);  // keeps [Content_Types].xml
  EXPECT_EQ(members.Slurp("[Content_Types].xml", 100, bytes), MemberRead::TooLarge);
  EXPECT_EQ(members.Slurp("ppt/slides/slide1.xml", 100, bytes), MemberRead::TooLarge);
  EXPECT_EQ(members.Slurp("ppt/slides/slide9.xml", kCap, bytes), MemberRead::Missing);
  EXPECT_EQ(members.Slurp("ppt/slides/slide2.xml", kCap, bytes), MemberRead::Read);
}

}  // namespace
