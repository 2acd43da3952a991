// Station labels in a busy view: the demo's stations at 16 miles, spread and as written, and
// the label of a moved station going with its old symbol.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/lists.h"
#include "map/plot.h"
#include "map/view.h"
#include "tests/app/run_script.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

// The P-List rows of the demo station after a quarter of an hour of its traffic.
std::vector<std::string> DemoStations() {
  testing::ScriptRun run;
  EXPECT_EQ(run.Run("wait 900\nlists lists.txt\nquit\n", "--demo"), 0) << run.Read("stderr.txt");
  std::vector<std::string> rows;
  std::istringstream in(run.Read("lists.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("P ", 0) == 0 && line.find('|') != std::string::npos)
      rows.push_back(Fit(line.substr(line.find('|') + 1), 80));
  }
  return rows;
}

// The demo's stations drawn at 16 miles around Annapolis with the labels set as given.
struct BusyView {
  maptest::MapStation s{38.97, 76.48, 16};
  explicit BusyView(const std::vector<std::string>& rows, double spread) {
    Station& st = *s.st;
    st.settings.labels_spread = spread;
    st.settings.show_all = -1;
    for (size_t i = 0; i < rows.size() && i < 81; ++i) EditRow(st.lists.plist, i) = rows[i];
    st.lists.plist_count = static_cast<int>(rows.size()) - 1;
    StationPass(st);
  }
  const PlotState& plot() const { return s.st->map.plot; }
  // The call labels drawn.
  std::vector<PlacedLabel> labels() const {
    std::vector<PlacedLabel> out;
    for (int i = 0; i < plot().label_count; ++i)
      if (plot().labels[i].station) out.push_back(plot().labels[i]);
    return out;
  }
};

bool Touching(const PlacedLabel& a, const PlacedLabel& b) {
  return a.row == b.row && a.col - 1 < b.col + b.length && b.col - 1 < a.col + a.length;
}

TEST(StationLabels, ABusyDemoViewSpreadHasNoTwoLabelsTouching) {
  const std::vector<std::string> rows = DemoStations();
  ASSERT_GT(rows.size(), 20u);

  // As written: every label right of its symbol, where the plain drawing puts it, some of
  // them running into each other.
  BusyView written(rows, 0);
  const Station& ws = *written.s.st;
  int touching = 0;
  const std::vector<PlacedLabel> as_written = written.labels();
  for (size_t i = 0; i < as_written.size(); ++i) {
    const PlacedLabel& a = as_written[i];
    for (size_t r = 0; r < rows.size(); ++r) {
      if (Left(rows[r], 9) != a.call) continue;
      // where the plain drawing writes it: 3 cells right of the symbol's point
      const double x = ProjectLon(ws, Val(Mid(rows[r], 35, 3)) + Val(Mid(rows[r], 38, 5)) / 60);
      EXPECT_EQ(a.col, static_cast<int>(std::lround(x / 8 + 3))) << a.call;
    }
    for (size_t j = i + 1; j < as_written.size(); ++j) touching += Touching(a, as_written[j]);
  }
  EXPECT_EQ(written.plot().labels_left_out, 0);
  EXPECT_GT(touching, 0) << "the view is not busy enough to show anything";

  // Spread: no two labels on one row without a blank between them; those without a free
  // side are counted in the band.
  BusyView spread(rows, -1);
  const std::vector<PlacedLabel> spread_labels = spread.labels();
  for (size_t i = 0; i < spread_labels.size(); ++i) {
    for (size_t j = i + 1; j < spread_labels.size(); ++j) {
      EXPECT_FALSE(Touching(spread_labels[i], spread_labels[j]))
          << spread_labels[i].call << " and " << spread_labels[j].call << " on row " << spread_labels[i].row;
    }
  }
  const PlotState& ps = spread.plot();
  EXPECT_EQ(static_cast<int>(spread_labels.size()) + ps.labels_left_out, static_cast<int>(as_written.size()));
  if (ps.labels_left_out > 0) {
    EXPECT_NE(spread.s.Row(24).find("station label"), std::string::npos) << spread.s.Row(24);
  }
}

// A station that moves loses its old label with its old symbol, in either setting.
TEST(StationLabels, AMovedStationsOldLabelIsErased) {
  for (double spread : {0.0, -1.0}) {
    maptest::MapStation s(38.97, 76.48, 16);
    Station& st = *s.st;
    st.settings.labels_spread = spread;
    st.settings.show_all = -1;
    const std::string before = maptest::Record("QX3MOV-9", "3858.20N", "07628.80W", '>');
    const std::string after = maptest::Record("QX3MOV-9", "3855.00N", "07622.00W", '>');
    DrwUnit(st, 0, before, 0, "", 0, 1);
    ASSERT_EQ(st.map.plot.label_count, 1);
    const PlacedLabel old = st.map.plot.labels[0];
    ASSERT_TRUE(old.station);
    EXPECT_NE(s.Row(old.row).find("QX3MOV-9"), std::string::npos);
    DrwUnit(st, 0, before, 0, "", 0, 2);  // the old place, as the commit draws it
    DrwUnit(st, 0, after, 0, "", 0, 1);
    ASSERT_EQ(st.map.plot.label_count, 1);
    EXPECT_NE(st.map.plot.labels[0].row, old.row);
    EXPECT_EQ(s.Row(old.row).find("QX3MOV-9"), std::string::npos) << s.Row(old.row);
    EXPECT_NE(s.Row(st.map.plot.labels[0].row).find("QX3MOV-9"), std::string::npos);
  }
}

}  // namespace
}  // namespace velk
