// Monitor lines arriving on the TNC port go through the drain into the intake and the commit.
#include <gtest/gtest.h>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "link/tnc.h"
#include "tests/core/fake_platform.h"
#include "app/drain.h"

namespace velk {
namespace {

// Sends raw port bytes through TncDrain, so that line splitting, intake and commit are checked as
// one path ending in the P-List, LATEST and ALL rows. The own station must sit in row 0
// beforehand, because the last line is its own packet coming back.
TEST(DrainIntake, PositionsAndBeaconsLandInTheLists) {
  test::FakePlatform pf;
  Station st;
  st.platform = &pf;
  AllocateLists(st.lists);
  st.settings.tnc_port = "COM1:";
  EditRow(st.lists.plist, 0) = Fit("N3OWN     151200 @151200/3858.00N/07629.00W-", 80);
  EditRow(st.lists.latest, 0) = Fit("N3OWN     151200 >own", 120);
  st.lists.heard_slots = 1;
  st.stamps.receive_stamp = "151200 ";
  pf.OpenPort(kTncPort, "COM1:", 9600);
  pf.Arrive(kTncPort, 0,
            "QX3AA>VELK,RELAY*:@092345z3859.11N/07629.15W>123/045/mobile\r\n"
            "QX3BB>VELK:>status of bb\r\n"
            "QX3AA>VELK:garbage\x01\r\n"
            "N3OWN>VELK,RELAY*:>heard back\r\n");
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 4);
  ASSERT_EQ(st.lists.plist_count, 1);
  EXPECT_EQ(RTrim(st.lists.plist[1]),
            "QX3AA     151200 @092345z3859.11N/07629.15W>123/045/mobile");
  EXPECT_EQ(st.lists.latest_count, 2);
  EXPECT_EQ(RTrim(Mid(st.lists.latest[1], 18)), "garbage\x01");
  EXPECT_EQ(RTrim(Mid(st.lists.latest[2], 18)), ">status of bb");
  // The position, the status and the garbage text are listed; the own packet heard back is not,
  // though it is counted as received and leaves the last status word.
  EXPECT_EQ(st.lists.all_count, 3);
  EXPECT_EQ(st.lists.status_word, "My:");
}

}  // namespace
}  // namespace velk
