// Tests of the status line's device word and fields, and of the controls line.
#include "core/status_line.h"

#include "tests/screens/screen_fixture.h"

namespace velk {
namespace {

using StatusLineTest = test::ScreenTest;

// Each word fills six columns, bar included, so the fields after it stay in place whichever device
// is shown. Weather together with a GPS port gives GPS, and hsp together with shared_port gives
// "hsp", while shared_port by itself gives "SPM".
TEST_F(StatusLineTest, DeviceWordLastThatAppliesWinsAndCaseFollowsTheDevices) {
  struct Case {
    const char* name;
    void (*set)(Settings&);
    const char* word;
  } cases[] = {
      {"default", [](Settings&) {}, "| TNC "},
      {"weather", [](Settings& s) { s.wx_mode = -1; }, "| WX  "},
      {"weather and GPS port", [](Settings& s) { s.wx_mode = -1; s.gps_mode = -1; }, "| GPS "},
      {"HSP alone", [](Settings& s) { s.hsp = -1; s.shared_port = -1; }, "| hsp "},
      {"SPM", [](Settings& s) { s.shared_port = -1; }, "| SPM "},
      {"mouse", [](Settings& s) { s.serial_mouse = -1; }, "| T/M "},
      {"DF unit", [](Settings& s) { s.df_mode = 99; }, "| DF  "},
      {"ARNAV", [](Settings& s) { s.arnav = -1; }, "|ARNAV"},
      {"GPS type 99", [](Settings& s) { s.gps_mode = 99; }, "|DLRME"},
  };
  for (const Case& c : cases) {
    // Starting from default settings keeps a flag set by one case from deciding the word of the
    // next.
    st.settings = Settings{};
    c.set(st.settings);
    EXPECT_EQ(DeviceWord(st), c.word) << c.name;
  }
}

TEST_F(StatusLineTest, StatusFieldsFollowEachOther) {
  st.settings.digi_alias = "WIDE";
  st.settings.quiet = -1;
  EXPECT_EQ(StatusLineText(st),
            "| TNC | ScrnSvr | Rates B120s P30s |dgps| MYA WIDE       | VLK| beeps ");
  // Switching CW on inserts its field between ScrnSvr and Rates and pushes the rest to the right,
  // so only the first 35 columns are compared.
  st.settings.cw_enabled = -1;
  EXPECT_EQ(StatusLineText(st).substr(0, 35), "| TNC | ScrnSvr | CW 15 wpm | Rates");
  // With a device feeding the position, its periods.
  st.settings.cw_enabled = 0;
  // The weather setting changes two fields at once: the device word becomes WX, and "Rates B120s
  // P30s" gives way to "P-rate 30s/600s".
  st.settings.wx_mode = -1;
  EXPECT_EQ(StatusLineText(st).substr(0, 39), "| WX  | ScrnSvr | P-rate 30s/600s |dgps");
}

// TNC DOWN replaces the plain TNC word, but a GPS word stays behind the port warnings. When both
// ports are down the TNC comes first, and clearing one flag removes just that port's warning.
TEST_F(StatusLineTest, PortsThatAreDownLeadTheLine) {
  st.link.tnc_down = true;
  EXPECT_EQ(StatusLineText(st).substr(0, 20), "| TNC DOWN | ScrnSvr");
  st.settings.gps_mode = -1;
  st.link.second_down = true;
  EXPECT_EQ(StatusLineText(st).substr(0, 32), "| TNC DOWN | PORT2 DOWN | GPS | ");
  st.link.tnc_down = false;
  EXPECT_EQ(StatusLineText(st).substr(0, 21), "| PORT2 DOWN | GPS | ");
}

TEST_F(StatusLineTest, ControlsLineShowsFreqInPlaceOfCwAndXmtOffWithoutTnc) {
  // FREQ takes the four columns that CW has otherwise, so the fields to its right do not move.
  st.settings.cw_freq = -1;
  st.settings.unproto_path = "WIDE2-2";
  EXPECT_EQ(ControlsLineText(st),
            " XMT | LOG | UP | DR |FREQ| PFL| BCNS | VHF |FADE| VIA WIDE2-2                 ");
  // A port named "NONE" turns XMT into lower case; the other labels keep theirs.
  st.settings.tnc_port = "NONE";
  st.settings.cw_freq = 0;
  st.settings.cw_enabled = -1;
  st.settings.dx_mode = -1;
  EXPECT_EQ(ControlsLineText(st).substr(0, 31), " xmt | LOG | UP | DR | CW | PFL");
  // The first 31 columns end with PFL. *DX* then fills the seven columns that hold BCNS when
  // dx_mode is off.
  EXPECT_EQ(ControlsLineText(st).substr(31, 7), "| *DX* ");
  // One call draws both lines, the status on row 23 and the controls on row 24.
  DrawStatusLine(st);
  EXPECT_EQ(Row(23).substr(0, 6), "| TNC ");
  EXPECT_EQ(Row(24).substr(0, 5), " xmt ");
}

}  // namespace
}  // namespace velk
