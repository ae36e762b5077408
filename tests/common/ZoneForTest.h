#pragma once
// Sets the time zone (TZ) of the test process, and so of the programs it starts, for the life of
// the object, and gives the earlier one back.
#include <cstdlib>
#include <ctime>
#include <string>

class ZoneForTest {
 public:
  // zone: a POSIX TZ text; "<+14>-14" is 14 hours east of UTC and needs no tz data.
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      m_old = old;
      m_hadOld = true;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneForTest() {
    if (m_hadOld) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ZoneForTest(const ZoneForTest&) = delete;
  ZoneForTest& operator=(const ZoneForTest&) = delete;

 private:
  std::string m_old;
  bool m_hadOld = false;
};
