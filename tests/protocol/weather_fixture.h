// A station on a fake 640x350 screen for the weather and telemetry tests: typed keys, second-port input, tones.
#pragma once

#include <string>

#include "tests/screens/screen_fixture.h"
#include "core/lists.h"

namespace velk::test {

// The screen tests' station, here with a weather station of its own at 38.98 N 76.5 W.
class WeatherTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3859.00N/07630.00W_", kPListWidth);
    EditRow(st.lists.latest, 0) = Fit("QX3AB-9   151200 @151200/VELK on line", kLatestWidth);
    st.stamps.ddhhmm = "151200";
    st.stamps.receive_stamp = "151200 ";
    st.stamps.time_field = "@151200/";
    st.map.centre_lat = 38.98;
    st.map.centre_lon = 76.5;
    st.map.range = 64;
  }
  // Bytes arriving on the second port.
  void Port2(const std::string& bytes) { fake.Feed(kSecondPort, bytes); }
  // Adds a P-List row and returns its index.
  int AddRow(const std::string& text) {
    const int row = ++st.lists.plist_count;
    EditRow(st.lists.plist, row) = Fit(text, kPListWidth);
    return row;
  }
};

}  // namespace velk::test
