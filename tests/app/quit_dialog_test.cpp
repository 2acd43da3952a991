// The quit dialogue: going back, the beacon answer by TNC kind and path, the restore file, the closing backup.
#include <string>

#include "app/quit_dialog.h"
#include "persist/backup.h"
#include "tests/persist/persist_fixture.h"

namespace velk::test {
namespace {

// These tests run QuitDialog against a fake platform and real files. Each test queues the first
// key in fake.keys and the typed lines after it, in the order the dialogue asks for them, and only
// then calls QuitDialog. The outcome is read from the return value, st.loop.quit, the bytes
// collected in fake.tnc_out, the screen and the backup file.
class QuitDialogTest : public PersistTest {
 protected:
  void SetUp() override {
    PersistTest::SetUp();
    st.settings.tnc_port = "COM1:";
    // The line starting with * is not sent, and the other lines reach the TNC ending in a bare CR.
    Write("SYSTEM/RESTORE.TNC", "* heading\r\nECHO ON\r\nMCOM ON\r\n");
  }
};

TEST_F(QuitDialogTest, AnyOtherKeyGoesBack) {
  fake.keys.push_back("\r");
  EXPECT_FALSE(QuitDialog(st));
  EXPECT_FALSE(st.loop.quit);
  EXPECT_TRUE(OnScreen("VELK HAS RESUMED PROCESSING... Enter next VELK command..."));
  EXPECT_EQ(fake.tnc_out, "");
  EXPECT_FALSE(Exists("BAKS/BACKUP.BK"));
}

TEST_F(QuitDialogTest, QuitSetsTheBeaconRestoresTheTncAndSaves) {
  AddStation("K1");
  fake.keys.push_back("q");
  Type("");  // the beacon period: 120
  Type("");  // the file: BACKUP.BK
  EXPECT_TRUE(QuitDialog(st));
  EXPECT_TRUE(st.loop.quit);
  // The literal is split after \x03 because B is a hex digit and would be taken into the escape.
  EXPECT_EQ(fake.tnc_out, "\x03" "B E 120\rECHO ON\rMCOM ON\rAUTOLF ON\r\n");
  EXPECT_EQ(Read("BAKS/BACKUP.BK"), BackupText(st));
}

TEST_F(QuitDialogTest, TheBeaconAnswerByTncAndPath) {
  struct Case {
    double kam, aea;
    const char* path;
    const char* answer;
    const char* sent;
  };
  const Case cases[] = {
      {-1, 0, "RELAY", "", "B E 20\r"},                          // KAM: 120 becomes 20
      {0, 0, "RELAY", "0", "B E 0\r"},                           // silenced
      {0, 0, "RELAY,GATE", "", "B E 120\rUN VELK VIA RELAY\r"},  // a gateway path
      {0, -1, "RELAY", "", "ALFD ON\r\n"},                       // AEA line feeds
  };
  for (const Case& c : cases) {
    // The output adds up over the cases, so without this a find could match bytes sent for an
    // earlier one.
    fake.tnc_out.clear();
    st.settings.kam = c.kam;
    st.settings.aea = c.aea;
    st.settings.unproto_path = c.path;
    fake.keys.push_back("Q");
    Type(c.answer);
    Type("none");
    EXPECT_TRUE(QuitDialog(st));
    EXPECT_NE(fake.tnc_out.find(c.sent), std::string::npos) << c.path << " " << fake.tnc_out;
  }
  EXPECT_FALSE(Exists("BAKS/BACKUP.BK"));  // "none" saves nothing
}

TEST_F(QuitDialogTest, AKissTncIsAskedNothingAndToldNothing) {
  st.settings.kiss = -1;
  // With the file gone, a dialogue that still looked for it would show "not found", which the
  // check below rules out.
  std::filesystem::remove(Path("SYSTEM/RESTORE.TNC"));
  fake.keys.push_back("Q");
  Type("");  // the file: BACKUP.BK
  EXPECT_TRUE(QuitDialog(st));
  EXPECT_EQ(fake.tnc_out, "");
  EXPECT_FALSE(OnScreen("BEACON"));
  EXPECT_FALSE(OnScreen("not found"));
  EXPECT_TRUE(Exists("BAKS/BACKUP.BK"));
}

TEST_F(QuitDialogTest, AMissingRestoreFileIsNamedAndTheQuitGoesOn) {
  std::filesystem::remove(Path("SYSTEM/RESTORE.TNC"));
  fake.keys.push_back("Q");
  Type("");
  Type("");
  EXPECT_TRUE(QuitDialog(st));
  EXPECT_TRUE(OnScreen("File SYSTEM\\RESTORE.TNC not found!..."));
  EXPECT_EQ(fake.tnc_out, "\x03" "B E 120\rAUTOLF ON\r\n");
  EXPECT_TRUE(Exists("BAKS/BACKUP.BK"));
}

// A backup that cannot be written keeps the program running, with the TNC set up again.
TEST_F(QuitDialogTest, AFailedSaveDoesNotEndTheRun) {
  AddStation("K1");
  // Without its folder the backup cannot be written.
  std::filesystem::remove_all(Path("BAKS"));
  fake.keys.push_back("Q");
  Type("");
  Type("");
  EXPECT_FALSE(QuitDialog(st));
  EXPECT_FALSE(st.loop.quit);
  EXPECT_TRUE(OnScreen("BACKUP NOT SAVED, VELK goes on..."));
  // The search for MYCALL starts here, so only a set-up sent after the restore counts.
  const std::size_t restored = fake.tnc_out.find("AUTOLF ON\r\n");
  ASSERT_NE(restored, std::string::npos);
  EXPECT_NE(fake.tnc_out.find("MYCALL ", restored), std::string::npos) << fake.tnc_out;
}

}  // namespace
}  // namespace velk::test
