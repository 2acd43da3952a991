// The checks of typed callsigns, time zones and baud rates.
#include "core/answer_checks.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Feeds accepted and refused spellings to the three checks and compares the outcome. An empty text
// from CallsignRefusal means that the callsign is good, while ParseTimeZone and ParseBaudRate
// return a flag and take a string for the reason.
TEST(AnswerChecks, Callsigns) {
  for (const char* ok : {"ab1cd", "W3XYZ-15", "N0CALL", "VE3/W3XYZ", "W3XYZ/P", "DL1ABC-0", "QX3AB-9"})
    EXPECT_EQ(CallsignRefusal(ok), "") << ok;
  // Length is judged before slashes: VE3/W3XYZ/P has 11 characters and two slashes, and the length
  // is what it is refused for. VE/W3/P fits in 9, so its second slash is reported.
  struct Case { const char* call; const char* why; } cases[] = {
      {"W3XYZ-16", "The SSID is 0 to 15"},
      {"W3XYZ-", "The SSID is 0 to 15"},
      {"VE3/W3XYZ/P", "Too long: a callsign has at most 9 characters"},
      {"abcdefghijk", "Too long: a callsign has at most 9 characters"},
      {"W3 XYZ", "Not a callsign: letters and digits, -SSID, / prefix"},
      {"W3XYZ/", "Not a callsign: letters and digits, -SSID, / prefix"},
      {"VE/W3/P", "One prefix or suffix with /"},
      {"NOCALL", "Not a callsign: it has a digit"},
      {"", "Not a callsign: letters and digits, -SSID, / prefix"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallsignRefusal(c.call), c.why) << c.call;
}

TEST(AnswerChecks, TimeZones) {
  struct Case { const char* text; double hours; } ok[] = {
      {"+12", 12}, {"-5", -5}, {"5.5", 5.5}, {"+5.75", 5.75}, {"-12", -12}, {"14", 14}, {"0", 0}, {"-3.5", -3.5}};
  for (const auto& c : ok) {
    double h = 99;
    std::string why;
    EXPECT_TRUE(ParseTimeZone(c.text, h, why)) << c.text;
    EXPECT_EQ(h, c.hours) << c.text;
  }
  for (const char* bad : {"CET", "15", "-13", "+5.2", "", "5x", "+-5"}) {
    // 99 is no valid zone, so finding it afterwards proves that a refused text leaves the output
    // untouched.
    double h = 99;
    std::string why;
    EXPECT_FALSE(ParseTimeZone(bad, h, why)) << bad;
    EXPECT_EQ(h, 99) << bad;
    EXPECT_EQ(why, "Time zone: hours from UTC, -12 to +14 (+5.5, +5.75)");
  }
}

TEST(AnswerChecks, BaudRates) {
  std::string why;
  for (const char* ok : {"1200", "9600", "115200", "300"}) EXPECT_TRUE(ParseBaudRate(ok, why)) << ok;
  for (const char* bad : {"fast", "0", "9600.5", "99999999", ""}) EXPECT_FALSE(ParseBaudRate(bad, why)) << bad;
}

}  // namespace
}  // namespace velk
