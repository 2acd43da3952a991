// Tests of the symbol menus.
#include "map/plot.h"
#include "core/lists.h"
#include "map/symbols.h"

#include <gtest/gtest.h>

#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;

TEST(SymbolMenus, AnswersLeadToSymbols) {
  // The answer's place in the first string picks the character at the same place in the second:
  // "Q" is fourth, so it gives "-". A letter that is not listed, or no answer, gives an empty
  // string.
  EXPECT_EQ(SymbolForAnswer("FHLQSY", "dhL-Ky", "Q"), "-");
  EXPECT_EQ(SymbolForAnswer("FHLQSY", "dhL-Ky", "Z"), "");
  EXPECT_EQ(SymbolForAnswer("FHLQSY", "dhL-Ky", ""), "");
  MapStation s;
  s.platform.keys = {"M", "V", "L", "c"};  // MOBILES, VEHICLES, letters, "C"
  EXPECT_EQ(ChooseSymbol(*s.st), "C");
  s.platform.keys = {"O", "X"};            // OBJECTs: X object
  EXPECT_EQ(ChooseSymbol(*s.st), ".");
  s.platform.keys = {"W", "S", "T"};       // WEATHER, STORMS, thunderstorm
  EXPECT_EQ(ChooseSymbol(*s.st), "T");
  s.platform.keys = {"D"};
  EXPECT_EQ(ChooseSymbol(*s.st), "\\");
  s.platform.keys = {"M", "A"};
  EXPECT_EQ(ChooseSymbol(*s.st), "'");
  s.platform.keys = {"\r"};
  EXPECT_EQ(ChooseSymbol(*s.st), "");
}

TEST(SymbolMenus, ShowJustOnThePositsScreenListsTheChosenKind) {
  MapStation s;
  Station& st = *s.st;
  // The two records differ in symbol, '>' against '_', so choosing weather has to keep WX1 and
  // drop CAR1 from the same list.
  EditRow(st.lists.plist, 1) = maptest::Record("CAR1", "3855.00N", "07625.00W", '>');
  EditRow(st.lists.plist, 2) = maptest::Record("WX1", "3859.00N", "07630.00W", '_');
  st.lists.plist_count = 2;
  st.screen = Screen::Posits;
  s.platform.keys = {"W"};
  ShowJustMenu(st);
  EXPECT_EQ(st.map.plot.filter, "DoW");
  EXPECT_EQ(st.settings.show_all, 0);
  EXPECT_EQ(st.screen, Screen::PositsJust);
  const std::string grid = TextGrid(s.fb());
  EXPECT_NE(grid.find("WX1"), std::string::npos);
  EXPECT_EQ(grid.find("CAR1"), std::string::npos);
  // This call starts from the filtered state: the new choice replaces "DoW" rather than adding to
  // it, and a single symbol is stored as the bare character.
  s.platform.keys = {"S", "D"};  // a symbol: the DF station
  ShowJustMenu(st);
  EXPECT_EQ(st.map.plot.filter, "\\");
  ShowAllAgain(st);
  EXPECT_EQ(st.map.plot.filter, "");
  EXPECT_NE(st.settings.show_all, 0);
}

}  // namespace
}  // namespace velk
