// Today's forms: received reports rewritten into the station's own forms, third-party lines, message ids, sent forms.
#include "protocol/current_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/message_ids.h"
#include "protocol/third_party.h"

namespace velk {
namespace {

// Compressed ":hu(;/x2" is 38 deg 58.79' N, 76 deg 28.80' W; "7E" course 88, speed 15 (worked
// in compressed_test.cpp). Destination "SX5X7Y" with "h8ln<O>/" is the same place, course 251,
// speed 23, En Route (dest_encoded_test.cpp).
struct Case {
  const char* dest;
  const char* payload;
  const char* report;    // the payload afterwards; nullptr: unchanged
  bool emergency;
};

TEST(CurrentForms, ReportsRewrittenIntoTheStationsOwnForms) {
  const Case cases[] = {
      // "=" is "!" with messaging.
      {"VELK", "=3858.79N/07628.80W>hi", "!3858.79N/07628.80W>hi", false},
      {"VELK", "=3858.79N107628.80W>hi", "!3858.79N107628.80W>hi", false},  // overlay 1
      // Compressed after "!", "=" and the times.
      {"VELK", "!/:hu(;/x2>7EGcomment", "!3858.79N/07628.80W>088/015 comment", false},
      {"VELK", "=b:hu(;/x2>7EG", "!3858.79N107628.80W>088/015", false},
      {"VELK", "@092345z/:hu(;/x2>7EGhi", "@092345z3858.79N/07628.80W>088/015 hi", false},
      {"VELK", "/092345//:hu(;/x2>M!Q", "/092345/3858.79N/07628.80W>/A=002981", false},
      {"VELK", "@123456h/:hu(;/x2>{5G", "@151234z3858.79N/07628.80W>RNG0009", false},
      // An "h" time before an uncompressed position.
      {"VELK", "@123456h3858.79N/07628.80W>x", "@151234z3858.79N/07628.80W>x", false},
      // Ambiguity in each form.
      {"VELK", "!3858.  N/07628.80W>", "!3858.50N/07628.50W>", false},
      {"VELK", "=38  .  N/076  .  W>", "!3830.00N/07630.00W>", false},
      {"VELK", "@092345z385 .  N/0762 .  W>", "@092345z3855.00N/07625.00W>", false},
      // Destination-encoded, with its status; all digits in places 1-3: Emergency.
      {"SX5X7Y", "`h8ln<O>/\"4T}hello", "!3858.79N/07628.80W>251/023 /A=000200 En Route hello", false},
      {"385X7Y", "'h8ln<O>/", "!3858.79N/07628.80W>251/023 Emergency", true},
      // Objects with the leading ";" and items (")", no time: the time heard, 15 17:00 UTC)
      // become the station's own object payload.
      {"VELK", ";LEADER   *092345z3858.79N/07628.80W>hi", "LEADER   *092345z3858.79N/07628.80W>hi", false},
      {"VELK", ";LEADER   _092345z/:hu(;/x2>7EGgone", "LEADER   _092345z3858.79N/07628.80W>088/015 gone", false},
      {"VELK", ";LEADER   *123456h3858.  N/07628.  W>", "LEADER   *151234z3858.50N/07628.50W>", false},
      {"VELK", ";LEADER   *092345/3858.79NA07628.80W#", "LEADER   *092345/3858.79NA07628.80W#", false},
      {"VELK", ")AID #2!3858.79N/07628.80WAfirst aid", "AID #2   *151200z3858.79N/07628.80WAfirst aid", false},
      {"VELK", ")MOB_/:hu(;/x2>7EG", "MOB      _151200z3858.79N/07628.80W>088/015", false},
      {"VELK", ")ABCDEFGHI!3858.79N/07628.80W>", "ABCDEFGHI*151200z3858.79N/07628.80W>", false},
      // Not objects or items: names of 1, 2 and 11 characters, no mark, a bad time or
      // position, a blank name, the station's own object form with a leading ";".
      {"VELK", ")A!3858.79N/07628.80W>", nullptr, false},
      {"VELK", ")AB!3858.79N/07628.80W>", nullptr, false},
      {"VELK", ")ABCDEFGHIJK!3858.79N/07628.80W>", nullptr, false},
      {"VELK", ")ABCDEF3858.79N/07628.80W>", nullptr, false},
      {"VELK", ")   !3858.79N/07628.80W>", nullptr, false},
      {"VELK", ";LEADER   x092345z3858.79N/07628.80W>", nullptr, false},
      {"VELK", ";LEADER   *092399z3858.79N/07628.80W>", nullptr, false},
      {"VELK", ";LEADER   *092345z3858.79N|07628.80W>", nullptr, false},
      {"VELK", ";LEADER   *092345z/:h|(;/x2>7EG", nullptr, false},
      {"VELK", ";FOO     *092345z3858.79N/07628.80W>", nullptr, false},
      // The station's own forms and whatever does not decode stay as they are.
      {"VELK", "!3858.79N/07628.80W>hi", nullptr, false},
      {"VELK", "!3858.7 N/07628.80W>hi", nullptr, false},
      {"VELK", "@092345z3858.79N/07628.80W>", nullptr, false},
      {"VELK", "Hello !3858.  N/07628.80W#", nullptr, false},
      {"VELK", "=3858.79N|07628.80W>", nullptr, false},
      {"VELK", "=3858.79N/07628.80W", nullptr, false},  // no symbol code
      {"VELK", "!/:hu(;/x2>7E", nullptr, false},        // compressed cut short
      {"VELK", "@092345z/:h|(;/x2>7EG", nullptr, false},
      {"VELK", "@FM18lv]grid", nullptr, false},
      {"VELK", "@246000h/:hu(;/x2>7EG", nullptr, false},
      {"SX5X7", "`h8ln<O>/", nullptr, false},
      {"VELK", "`h8ln<O>/", nullptr, false},
      {"SX5X7Y", "`h8ln<O>", nullptr, false},
      {"VELK", ">092345zstatus", nullptr, false},
      {"VELK", ":N3OWN    :hi{1", nullptr, false},
      {"VELK", "!VELK1<abcdefghijklmnopq", nullptr, false},  // the symbol-by-SSID table
  };
  const std::string header = "QX3AB>VELK:";
  for (const Case& c : cases) {
    std::string line = header + c.payload;
    const CurrentReport r = RewriteCurrentReport(line, static_cast<int>(header.size()), c.dest, "151200");
    EXPECT_EQ(r.rewritten, c.report != nullptr) << c.payload;
    EXPECT_EQ(line, header + (c.report ? c.report : c.payload)) << c.payload;
    EXPECT_EQ(r.emergency, c.emergency) << c.payload;
  }
}

TEST(CurrentForms, EveryFormCutShortIsLeftAlone) {
  // Each prefix shorter than the form is either rewritten into a report of the station's own
  // forms or left as it was; never anything else.
  for (const char* payload : {"=3858.79N/07628.80W>", "!/:hu(;/x2>7EG", "@092345z/:hu(;/x2>7EG",
                              "@123456h3858.79N/07628.80W>", "`h8ln<O>/\"4T}",
                              ";LEADER   *092345z/:hu(;/x2>7EG", ")AID #2!3858.79N/07628.80WA"}) {
    const std::string full = payload;
    for (size_t n = 1; n < full.size(); ++n) {
      std::string line = "QX3AB>SX5X7Y:" + full.substr(0, n);
      const std::string before = line;
      const CurrentReport r = RewriteCurrentReport(line, 13, "SX5X7Y", "151200");
      if (!r.rewritten) { EXPECT_EQ(line, before); }
      if (r.rewritten) {
        const bool object = line.size() > 22 && (line[22] == '*' || line[22] == '_');
        EXPECT_TRUE(line[13] == '!' || line[13] == '@' || object) << line;
      }
    }
  }
  std::string line = "QX3AB>VELK:";
  EXPECT_FALSE(RewriteCurrentReport(line, 11, "VELK", "151200").rewritten);
  EXPECT_FALSE(RewriteCurrentReport(line, 40, "VELK", "151200").rewritten);
}

TEST(CurrentForms, DestinationCall) {
  EXPECT_EQ(DestinationCall("SX5X7Y-1,WIDE1-1"), "SX5X7Y");
  EXPECT_EQ(DestinationCall("SX5X7Y,WIDE*"), "SX5X7Y");
  EXPECT_EQ(DestinationCall("VELK"), "VELK");
}

TEST(ThirdParty, InnerLineAndTheHeaderItIsKeptUnder) {
  std::string inner;
  EXPECT_TRUE(ThirdPartyLine("}QX3AB>VELK,TCPIP:!3858.79N/07628.80W-", inner));
  EXPECT_EQ(inner, "QX3AB>VELK,TCPIP:!3858.79N/07628.80W-");
  EXPECT_TRUE(ThirdPartyLine("}QX3GW>VELK:}QX3AB>VELK:>hi", inner));
  EXPECT_EQ(inner, "QX3AB>VELK:>hi");
  for (const char* bad : {"}", "}no header", "}>VELK:x", "}QX3AB>VELK no payload", "QX3AB>VELK:x",
                          "}QX3GW>VELK:}", "}QX3GW>VELK:}broken"})
    EXPECT_FALSE(ThirdPartyLine(bad, inner)) << bad;
  EXPECT_EQ(ThirdPartyHeader("QX3AB>VELK,TCPIP:", "QX3GW"), "QX3AB>VELK,TCPIP,QX3GW*:");
  EXPECT_EQ(ThirdPartyHeader("QX3AB>VELK,TCPIP,QX3GW*:", "QX3GW"), "QX3AB>VELK,TCPIP,QX3GW*:");
  EXPECT_EQ(ThirdPartyHeader("QX3AB>VELK,QX3GW,TCPIP:", "QX3GW"), "QX3AB>VELK,QX3GW*,TCPIP:");
  EXPECT_EQ(ThirdPartyHeader("QX3AB>VELK:", "QX3GW"), "QX3AB>VELK,QX3GW*:");
}

TEST(MessageIds, LineNumbersAndTodaysIds) {
  struct Case { const char* payload; const char* id; const char* without; };
  const Case cases[] = {
      {"N3OWN    :hello{1", "1", "N3OWN    :hello"},
      {"N3OWN    :hello{AB12C", "AB12C", "N3OWN    :hello"},
      {"N3OWN    :hello{AB}", "AB", "N3OWN    :hello"},
      {"N3OWN    :hello{AB}CD", "AB", "N3OWN    :hello"},
      {"N3OWN    :hello{ABCDEF", "", "N3OWN    :hello{ABCDEF"},  // six: no id
      {"N3OWN    :a {b} c", "", "N3OWN    :a {b} c"},
      {"N3OWN    :hello{A-B", "", "N3OWN    :hello{A-B"},
      {"N3OWN    :hello", "", "N3OWN    :hello"},
      {"N3OWN    :hello{", "", "N3OWN    :hello{"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageId(c.payload), c.id) << c.payload;
    EXPECT_EQ(WithoutMessageId(c.payload), c.without) << c.payload;
  }
  EXPECT_EQ(AckId("N3OWN    :ack1"), "1");
  EXPECT_EQ(AckId("N3OWN    :ackAB12C"), "AB12C");
  EXPECT_EQ(AckId("N3OWN    :rej12345 \r"), "12345");
  EXPECT_EQ(AckId("N3OWN    :ack123456"), "");
  EXPECT_EQ(AckId("N3OWN    :ack"), "");
  EXPECT_TRUE(CurrentMessage(":N3OWN    :hi"));
  EXPECT_FALSE(CurrentMessage("N3OWN    :hi"));
  EXPECT_FALSE(CurrentMessage(":N3OWN:hi"));
}

TEST(CurrentForms, FormsSentWhenAsked) {
  // The own report: "@" with its time, "=" without; cut minutes written in full.
  EXPECT_EQ(CurrentPositionReport("@151200/3830   N/07629.1 W-own"), "@151200/3830.00N/07629.10W-own");
  EXPECT_EQ(CurrentPositionReport("@151200z3858.20N/07629.00W-own"), "@151200z3858.20N/07629.00W-own");
  EXPECT_EQ(CurrentPositionReport("!******/3858.20N/07629.00W-own"), "=3858.20N/07629.00W-own");
  EXPECT_EQ(CurrentPositionReport("[FM18lv]grid"), "[FM18lv]grid");
  EXPECT_EQ(CurrentMessageLine("QX3AB    :hi{3"), ":QX3AB    :hi{3");
  EXPECT_EQ(CurrentObjectLine("LEO      *151200/3830   N/07629.00W>x", "151205z"),
            ";LEO      *151200/3830.00N/07629.00W>x");
  EXPECT_EQ(CurrentObjectLine("LEO      _******/3858.20N/07629.00W>", "151205z"),
            ";LEO      _151205z3858.20N/07629.00W>");
}

}  // namespace
}  // namespace velk
