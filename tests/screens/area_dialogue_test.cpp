// The area dialogue of the record editor: shape, fill and colour of an area object.
#include <gtest/gtest.h>

#include "core/text.h"
#include "protocol/objects.h"
#include "screens/report_editor.h"
#include "tests/core/prompt_station.h"

namespace velk {
namespace {

TEST(AreaDialogue, EditorFillsTheAreaFieldForTheAreaSymbol) {
  TestStation t;
  t.st.map.centre_lat = 39.0;
  t.st.map.centre_lon = 76.6;
  std::string record = NewObjectRecord(t.st, "FLOOD", "3854.00N/07630.00W");
  t.platform.Key("O");   // OBJECTs
  t.platform.Key("A");   // Area
  t.platform.Key("B");   // Box
  t.platform.Key("Y");   // filled
  t.platform.Line("12");
  t.platform.Line("");   // comment kept
  t.platform.Line("");   // day-time now
  t.platform.Key("Y");
  ASSERT_TRUE(EditReport(t.st, record));
  EXPECT_EQ(Mid(record, 44, 9), "l9241224/");
  EXPECT_EQ(RTrim(Mid(record, 53)), "object");
  EXPECT_EQ(Mid(record, 18, 1), "+");
}

TEST(AreaDialogue, LineAsksNoFillAndNoShapeLeavesTheField) {
  TestStation t;
  t.st.map.centre_lat = 39.0;
  t.st.map.centre_lon = 76.4;  // east of the object
  std::string record = Fit(NewObjectRecord(t.st, "CABLE", "3854.00N/07630.00W"), 80);
  t.platform.Key("L");
  t.platform.Line("");
  ASSERT_TRUE(AreaDialogue(t.st, record));
  EXPECT_EQ(Mid(record, 45, 8), "624/524/");
  const std::string before = record;
  t.platform.Key("\r");
  EXPECT_FALSE(AreaDialogue(t.st, record));
  EXPECT_EQ(record, before);
}

}  // namespace
}  // namespace velk
