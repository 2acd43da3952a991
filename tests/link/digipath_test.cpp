// Named digipeater paths: save, delete, select.
#include "link/beacon_entry.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/lists.h"
#include "core/station.h"
#include "link/kiss_link.h"
#include "link/tnc.h"
#include "platform/headless.h"

namespace velk {
namespace {

// Each test builds its own, so the path slots and the captured output start fresh. The TNC port is
// opened here because the tests judge the station by what TncOutput() collected.
struct PathStation {
  PathStation() {
    std::vector<ScriptCommand> script;
    std::string error;
    ParseScript("wait 1000\n", script, error);
    platform = std::make_unique<HeadlessPlatform>(script, 20468, 43200.0);
    st.platform = platform.get();
    st.settings.tnc_port = "COM1:";
    platform->OpenPort(kTncPort, "COM1:", 9600);
  }
  Station st;
  std::unique_ptr<HeadlessPlatform> platform;
};

TEST(Digipath, SavingANameAgainReplacesItsSlotAndSelectingItSetsThePath) {
  PathStation ps;
  auto& slots = ps.st.settings.digi_paths;
  slots[2] = "WI,RELAY";
  slots[5] = "MD,RELAY,WIDE";
  // The name is the text before the first comma. "WI" already sits in slot 2, so that slot is
  // overwritten although others are empty.
  SaveDigipath(ps.st, "WI,WIDE,WIDE");
  EXPECT_EQ(slots[2], "WI,WIDE,WIDE");
  SaveDigipath(ps.st, "NEW");  // four characters or fewer are not stored
  SaveDigipath(ps.st, "VA,WIDE");
  EXPECT_EQ(slots[12], "VA,WIDE");  // the last empty slot
  EXPECT_TRUE(SelectDigipath(ps.st, "WI"));
  // Only the part after the name and its comma becomes the path.
  EXPECT_EQ(ps.st.settings.unproto_path, "WIDE,WIDE");
  // Ctrl-C brings the TNC to command mode, UNPROTO sets the path, and conv returns it to converse
  // mode.
  EXPECT_EQ(ps.platform->TncOutput(), "\x03UNPROTO VELK VIA WIDE,WIDE\rconv\r");
}

TEST(Digipath, AKissTncIsToldNothingAndThePathGoesIntoTheNextFrames) {
  PathStation ps;
  ps.st.settings.kiss = -1;
  EditRow(ps.st.lists.plist, 0) = "QX3AB-9";
  ps.st.settings.digi_paths[3] = "WI,WIDE1-1,WIDE2-2";
  ASSERT_TRUE(SelectDigipath(ps.st, "WI"));
  EXPECT_TRUE(ps.platform->TncOutput().empty());
  SendTnc(ps.st, ">after the change\r");
  // Decoding the station's own output shows the frame as a receiver would see it: own call, path
  // from the slot, and no trailing carriage return.
  KissState k;
  KissReceive(k, ps.platform->TncOutput());
  ASSERT_EQ(k.items.size(), 1u);
  EXPECT_EQ(k.items[0].text, "QX3AB-9>VELK,WIDE1-1,WIDE2-2:>after the change");
}

TEST(Digipath, AnUnsavedNameLeavesThePathAlone) {
  PathStation ps;
  ps.st.settings.unproto_path = "RELAY";
  EXPECT_FALSE(SelectDigipath(ps.st, "ZZ"));
  EXPECT_EQ(ps.st.settings.unproto_path, "RELAY");
  EXPECT_TRUE(ps.platform->TncOutput().empty());
}

TEST(Digipath, DeleteEmptiesEverySlotOfTheName) {
  PathStation ps;
  auto& slots = ps.st.settings.digi_paths;
  slots[1] = "WI,WIDE";
  slots[7] = "WI,RELAY";
  slots[8] = "MD,WIDE";
  DeleteDigipath(ps.st, "WI");
  EXPECT_TRUE(slots[1].empty());
  // Both slots named "WI" are emptied, not just the first found.
  EXPECT_TRUE(slots[7].empty());
  EXPECT_EQ(slots[8], "MD,WIDE");
}

TEST(Digipath, FullSlotsSaveIntoTwelve) {
  PathStation ps;
  auto& slots = ps.st.settings.digi_paths;
  // i % 10 keeps every name at two characters, so slot 12 holds "P2,X12". No slot is empty and
  // none is named "ZZ", which leaves only the fallback of overwriting slot 12.
  for (int i = 1; i <= 12; ++i) slots[i] = "P" + std::to_string(i % 10) + ",X" + std::to_string(i);
  SaveDigipath(ps.st, "ZZ,WIDE");
  EXPECT_EQ(slots[12], "ZZ,WIDE");
}

}  // namespace
}  // namespace velk
