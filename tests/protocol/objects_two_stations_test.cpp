// Two stations on one simulated channel: one places an object and kills it, the other follows.
#include <gtest/gtest.h>

#include "app/menus.h"
#include "protocol/objects.h"
#include "tests/protocol/two_stations.h"

namespace velk {
namespace {

using test::TwoStations;

// Row of a name in a station's P-List, or -1.
int Row(const Station& st, const std::string& name) {
  for (int i = 1; i <= st.lists.plist_count; ++i)
    if (Left(st.lists.plist[i], 10) == Fit(name, 10)) return i;
  return -1;
}

TEST_F(TwoStations, AnObjectPlacedByOneIsShownByTheOtherAndKilledEverywhere) {
  std::string record = NewObjectRecord(a->st, "FIELDDAY", "3855.90N/07629.80W");
  WriteAt(record, 45, "Talk-in 146.52");
  const int row = AddPList(a->st, Left(record, 10));
  CommitPlaced(a->st, row, record);
  Run(12);
  const int there = Row(b->st, "FIELDDAY");
  ASSERT_GT(there, 0);
  const std::string& seen = b->st.lists.plist[there];
  EXPECT_EQ(Mid(seen, 18, 1), "*");
  EXPECT_EQ(Mid(seen, 26, 18), "3855.90N/07629.80W");
  EXPECT_EQ(RTrim(Mid(seen, 44, 32)), "/Talk-in 146.52");
  EXPECT_EQ(Mid(seen, 76, 5), "<3AA>");

  ASSERT_TRUE(KillObject(a->st, row));
  Run(12);
  EXPECT_EQ(Mid(b->st.lists.plist[there], 18, 1), "-");
  EXPECT_EQ(Mid(a->st.lists.plist[row], 18, 1), "_");  // still the owner's, still sent
  EXPECT_EQ(a->SentWith("FIELDDAY _"), 1);
}

}  // namespace
}  // namespace velk
