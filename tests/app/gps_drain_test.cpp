// The GPS hand-offs of the TNC drain: the shared port, the HSP switch-back, ARNAV bursts and the DGPS relay.
#include <gtest/gtest.h>

#include "app/drain.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

TEST(GpsDrain, SharedPortGgaAndVtgMakeOneOwnRecordAtOnce) {
  NavFixture f;
  f.st.settings.shared_port = -1;
  HandleLine(f.st, Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,"));
  EXPECT_EQ(f.st.lists.pending_fix_station, 0);
  EXPECT_EQ(Mid(f.st.lists.plist[0], 26, 18), "3858.20N/07629.00W");  // waiting for its VTG
  f.platform.now += 1;
  HandleLine(f.st, Sentence("GPVTG,054.7,T,,M,005.5,N,010.2,K"));
  EXPECT_EQ(f.Own(), "N3OWN     151200 @151235z4807.03N/01131.00E-055/006/VELK/GGA FIX/A=001789");
  EXPECT_EQ(f.st.lists.pending_fix_station, -1);
  EXPECT_EQ(f.st.nav.pending_fix_time_s, 0);
  EXPECT_EQ(f.st.lists.track_count, 1);
}

TEST(GpsDrain, HspGoesBackToTheTncWhenTheFixIsComplete) {
  NavFixture f;
  f.st.settings.shared_port = -1;
  f.st.settings.hsp = -1;
  f.st.settings.tnc_port = "COM1:";
  f.platform.ports[0].modem = 0;  // the switch has the GPS on the port
  f.platform.ports[0].incoming = "$GPGSV,3,1,12,01,40,083,46*70\r";
  HandleLine(f.st, Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,"));
  EXPECT_EQ(f.platform.ports[0].modem, kModemDtr | kModemRts);
  EXPECT_TRUE(f.platform.ports[0].incoming.empty());  // the GPS's rest is thrown away
  EXPECT_EQ(Mid(f.Own(), 26, 26), "4807.03N/01131.00E-084/022");
}

TEST(GpsDrain, AnArnavBurstOverLinesPlacesTheStationAndItsWaypoint) {
  NavFixture f;
  f.st.settings.arnav = -1;
  f.platform.ports[0].incoming = "BW 076 2900\rC123\rD045\rWWPT01 N 38 5910 W 076 3000\r";
  HandleLine(f.st, "N3ABC-5>VELK:\x02" "AN 38 5820");
  EXPECT_EQ(Mid(f.st.lists.plist[f.PRow("N3ABC-5")], 18, 42), "@151200/3858.20N/07629.00WY123/045/ARNAV d");
  EXPECT_EQ(Mid(f.st.lists.plist[f.PRow("WPT01")], 26, 19), "3859.10N/07630.00Wo");
}

TEST(GpsDrain, DgpsPayloadGoesToTheGpsPort) {
  NavFixture f;
  f.st.settings.dgps = -1;
  f.st.settings.gps_mode = -1;
  HandleLine(f.st, "N3REF>DGPS:Q@AhOZYJ@lrG]ZB[MA@A");
  EXPECT_EQ(f.platform.ports[1].written, "Q@AhOZYJ@lrG]ZB[MA@A");
}

}  // namespace
}  // namespace velk::testing
