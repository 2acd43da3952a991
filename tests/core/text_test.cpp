// The record helpers and the number text.
#include "core/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace velk {
namespace {

// Positions count from 1. A start of 0 reads as 1, a start past the end gives an empty text, and a
// length that is too large is cut to what is there; Mid without a length runs to the end.
TEST(TextHelpers, MidLeftRightStayInRange) {
  struct Case { std::string got, want; };
  const Case cases[] = {
      {Mid("ABCDEF", 2, 3), "BCD"}, {Mid("ABCDEF", 5, 10), "EF"}, {Mid("ABC", 4, 1), ""},
      {Mid("ABC", 9), ""},          {Mid("ABC", 0, 2), "AB"},     {Mid("ABCDEF", 3), "CDEF"},
      {Left("AB", 5), "AB"},        {Left("AB", -1), ""},          {Right("ABCD", 2), "CD"},
      {Right("AB", 9), "AB"},       {Right("AB", 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Either side may carry the extra blanks. Blanks on the left, blanks before a further character,
// and upper or lower case still make a difference.
TEST(TextHelpers, SameRTrimmedIgnoresOnlyBlanksOnTheRight) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {{"AB", "AB   ", true}, {"AB  ", "AB", true}, {"", "   ", true}, {"AB", "A", false},
                        {"AB  X", "AB", false}, {" AB", "AB", false}, {"AB", "ab", false}};
  for (const Case& c : cases) EXPECT_EQ(SameRTrimmed(c.a, c.b), c.same) << c.a << "|" << c.b;
}

// A tab is not a blank here: it stays, and it stops the trimming. A text of nothing but blanks
// comes out empty.
TEST(TextHelpers, RTrimmedTakesOffOnlyTrailingBlanks) {
  const std::string long_blank(120, ' ');
  struct Case {
    std::string text, want;
  };
  const Case cases[] = {{"", ""},
                        {long_blank, ""},
                        {"AB" + long_blank, "AB"},
                        {"AB\t" + std::string(9, ' '), "AB\t"},
                        {std::string(8, 'x') + std::string(8, ' '), std::string(8, 'x')},
                        {"  A B ", "  A B"},
                        {"ABCDEFGHIJ", "ABCDEFGHIJ"}};
  for (const Case& c : cases) EXPECT_EQ(RTrimmed(c.text), c.want) << "[" << c.text << "]";
}

// The result is a 1-based position in the whole text, not counted from the start, and 0 means not
// found. In "a:b:c" a search from 3 passes over the colon at 2 and gives 4. An empty text to find
// gives the start itself.
TEST(TextHelpers, InstrFindsFromStart) {
  EXPECT_EQ(Instr("N0CALL>VELK:", ">"), 7);
  EXPECT_EQ(Instr("a:b:c", ":", 3), 4);
  EXPECT_EQ(Instr("abc", "z"), 0);
  EXPECT_EQ(Instr("abc", "c", 9), 0);
  EXPECT_EQ(Instr("abc", "", 2), 2);
}

TEST(TextHelpers, WritesAtColumnsAndFits) {
  std::string s = "ABCDE";
  // Writing past the end lengthens the text: x and y replace D and E, and z is added. The write at
  // 9 then fills the gap at 7 and 8 with blanks.
  WriteAt(s, 4, "xyz");
  EXPECT_EQ(s, "ABCxyz");
  WriteAt(s, 9, "Q");
  EXPECT_EQ(s, "ABCxyz  Q");
  std::string r = "HELLO";
  // The text goes in at column 7 and is cut at column 8, so just "WO" of "WORLD" fits; column 6 is
  // filled with a blank.
  WriteField(r, 8, 7, "WORLD");
  EXPECT_EQ(r, "HELLO WO");
  EXPECT_EQ(Fit("AB", 4), "AB  ");
  EXPECT_EQ(Fit("ABCDEF", 3), "ABC");
  EXPECT_EQ(RTrim("ab  "), "ab");
  EXPECT_EQ(Trim("  ab "), "ab");
  EXPECT_EQ(Upper("ab1cd"), "AB1CD");
  // Only a to z change. The characters next to that range in ASCII, and bytes above 127, must come
  // through as they are.
  EXPECT_EQ(Upper("az{`@\xe9"), "AZ{`@\xe9");
}

// The longest number at the front counts and the rest is dropped: "1.2.3" reads as 1.2, and "2e"
// as 2 because its exponent has no digits. D works as an exponent letter like E. Values beyond a
// double's range, such as 1E400, give 0 instead of infinity.
TEST(TextHelpers, ValIsLenient) {
  struct Case { const char* in; double want; };
  const Case cases[] = {{"12abc", 12}, {"", 0}, {"abc", 0}, {"  -3.5", -3.5}, {"+7", 7},
                        {".125", 0.125}, {"1.2.3", 1.2}, {"1E3", 1000}, {"2e", 2}, {"-", 0},
                        {"5.", 5}, {"3858.20N", 3858.2}, {"1E400", 0}, {"-1e-400", 0}, {"4D2", 400},
                        {"2.5d-1", 0.25}, {"+.5", 0.5}, {"\t-2E+2x", -200}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.want) << c.in;
}

TEST(TextHelpers, ValRoundsDecimalsAsStrtod) {
  // These are edge cases picked by hand: negative zeros, 15 and 16 digits, and 9007199254740993,
  // which is 2^53 + 1 and has no exact double, so it must be rounded.
  std::vector<std::string> numbers = {"0.1", "-0", "-0.0", "123456789012345", "1234567890123456",
                                      "0.000000000000001", "99999.99999", "3858.20", "-12.345678901234",
                                      "9007199254740993", "000000000000000.1", "+0.3", "7."};
  // Decimals of every length and point place, from a fixed sequence.
  uint64_t seed = 12345;
  // The unsigned product wraps by definition, so each run tests the same numbers. The digit count
  // cycles from 1 to 17 with n, and the top five bits of the seed place the point anywhere from
  // before the first digit to after the last.
  for (int n = 0; n < 2000; ++n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    std::string digits = std::to_string(seed >> 1).substr(0, 1 + n % 17);
    digits.insert(static_cast<size_t>(seed >> 59) % (digits.size() + 1), ".");
    numbers.push_back((n % 3 == 0 ? "-" : "") + digits);
  }
  for (const std::string& number : numbers) {
    const double want = std::strtod(number.c_str(), nullptr);
    const double got = Val(number);
    // The values must be equal to the bit, with no tolerance. Since -0.0 == 0.0 is true, the sign
    // has to be compared separately.
    EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want)) << number << " " << got;
  }
}

// StartsWithNumber lets text follow the number but wants a digit, so "-." fails. ReadPlainNumber
// takes blanks at the ends and nothing else around the number, and refuses exponents.
TEST(TextHelpers, NumbersThatStartATextAndPlainNumbers) {
  for (const char* yes : {"39", " 39 DEFAULT", "-.5", "+7", ".125x"}) EXPECT_TRUE(StartsWithNumber(yes)) << yes;
  for (const char* no : {"", "x39", "-", "-.", ". 5", "--1"}) EXPECT_FALSE(StartsWithNumber(no)) << no;
  struct Case { const char* in; bool reads; double value; };
  const Case cases[] = {{" -76.5 ", true, -76.5}, {"12", true, 12}, {".5", true, 0.5}, {"+3.", true, 3},
                        {"1.2.3", false, 9}, {"12abc", false, 9}, {"", false, 9}, {"-", false, 9},
                        {"1 2", false, 9}, {"1e3", false, 9}};
  for (const Case& c : cases) {
    // The 9 shows that a refused text leaves the caller's variable untouched, which is why the
    // refused cases list 9 as their value.
    double v = 9;
    EXPECT_EQ(ReadPlainNumber(c.in, v), c.reads) << c.in;
    EXPECT_DOUBLE_EQ(v, c.value) << c.in;
  }
}

// A number that is not negative gets a blank where the minus would stand, and no zero is put
// before the point. A third is cut to seven digits. NumField adds one blank behind.
TEST(TextHelpers, NumberText) {
  struct Case { double in; const char* want; };
  const Case cases[] = {{30, " 30"}, {-1, "-1"}, {0.125, " .125"}, {-0.5, "-.5"}, {0, " 0"},
                        {8192, " 8192"}, {38.98, " 38.98"}, {-76.48, "-76.48"},
                        {1234567, " 1234567"}, {1.0 / 3, " .3333333"}};
  for (const auto& c : cases) EXPECT_EQ(NumText(c.in), c.want) << c.in;
  EXPECT_EQ(NumField(30), " 30 ");
  EXPECT_EQ(NumField(-1), "-1 ");
  EXPECT_EQ(Digits2(7), "07");
}

}  // namespace
}  // namespace velk
