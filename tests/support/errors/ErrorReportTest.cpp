/*
 * Checks that CheckResult lets non-negative codes pass silently and reports negative ones as a
 * message with the hex code and system text. It also checks how SystemMessage and ResultFromErrno
 * map codes to texts. The fixture replaces the message box with a hook that records each call in
 * three parallel vectors.
 */
#include "support/errors/ErrorReport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Hooks.h"

namespace {

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook runs instead of a real box; TearDown removes it so no later test writes into this
    // fixture's vectors after they are gone.
    platform::SetMessageBoxHook(
        [this](const std::string& title, const std::string& text, platform::MessageIcon icon) {
          titles.push_back(title);
          texts.push_back(text);
          icons.push_back(icon);
        });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }
  std::vector<std::string> titles, texts;
  std::vector<platform::MessageIcon> icons;
};

TEST_F(ErrorReportTest, SuccessCodesShowNothing) {
  // 0, 1 and the largest positive code all count as success.
  for (int32_t code : {0, 1, 0x7FFFFFFF}) EXPECT_TRUE(CheckResult(code)) << code;
  EXPECT_TRUE(texts.empty());
}

TEST_F(ErrorReportTest, FailureShowsCodeAndText) {
  struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {kE_FAIL, "Fehler : &H80004005, Unbekannter Fehler"},
      {kE_OUTOFMEMORY, "Fehler : &H8007000E, Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen."},
      {kE_INVALIDARG, "Fehler : &H80070057, Falscher Parameter."},
      {kE_NOINTERFACE, "Fehler : &H80004002, Schnittstelle nicht unterstützt"},
      {-1, "Fehler : &HFFFFFFFF, "},
      {static_cast<int32_t>(0x80041234u), "Fehler : &H80041234, "},
  };
  // The text is "Fehler : &H", eight upper-case hex digits, ", " and the system text; an unknown
  // code keeps the ", " with nothing after it.
  for (const auto& c : cases) {
    texts.clear();
    EXPECT_FALSE(CheckResult(c.code));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.text);
    EXPECT_EQ(titles[0], "");  // the application's title
    EXPECT_EQ(icons[0], platform::MessageIcon::Exclamation);
  }
}

TEST(SystemMessage, ResultCodesAndWin32CodesShareTheirTexts) {
  struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {kE_NOTIMPL, "Nicht implementiert"},
      {kE_POINTER, "Ungültiger Zeiger"},
      {kE_UNEXPECTED, "Schwerwiegender Fehler"},
      {kE_ACCESSDENIED, "Zugriff verweigert"},
      {5, "Zugriff verweigert"},
      {14, "Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen."},
      {87, "Falscher Parameter."},
      {static_cast<int32_t>(0x80070002u), "Das System kann die angegebene Datei nicht finden."},
      {0, "Der Vorgang wurde erfolgreich beendet."},
      {99999, ""},
      {static_cast<int32_t>(0x8007FFFFu), ""},
  };
  // 5, 14 and 87 give the same texts as kE_ACCESSDENIED, kE_OUTOFMEMORY and kE_INVALIDARG; unknown
  // 99999 and 0x8007FFFF both give "".
  for (const auto& c : cases) EXPECT_EQ(SystemMessage(c.code), c.text) << std::hex << c.code;
}

TEST(SystemMessage, CLibraryErrorsMapToWin32CodesOrTheirOwnText) {
  // ENOMEM becomes 0x80070008; ELOOP gets a negative code whose text is strerror's; 0 and the
  // unknown 30000 both give kE_FAIL.
  EXPECT_EQ(ResultFromErrno(EACCES), kE_ACCESSDENIED);
  EXPECT_EQ(ResultFromErrno(ENOMEM), static_cast<int32_t>(0x80070008u));
  EXPECT_EQ(ResultFromErrno(EINVAL), kE_INVALIDARG);
  int32_t loop = ResultFromErrno(ELOOP);
  EXPECT_LT(loop, 0);
  EXPECT_EQ(SystemMessage(loop), std::string(strerror(ELOOP)));
  EXPECT_EQ(ResultFromErrno(0), kE_FAIL);
  EXPECT_EQ(ResultFromErrno(30000), kE_FAIL);
  EXPECT_EQ(SystemMessage(static_cast<int32_t>(0xA0000000u | 30000)), "");
}

}  // namespace
