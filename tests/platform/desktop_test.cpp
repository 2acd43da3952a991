// The desktop platform on SDL's dummy video driver: keys from events, quit requests, display
// fall-backs, the program clock and the ports.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop.h"

namespace velk {
namespace {

// Each test builds its own platform on SDL's dummy driver, so no real display is needed and no
// state passes from one test to the next. The driver name is put in the environment before the
// platform is made, because SDL reads it when its video part starts. Input goes through SDL's real
// event queue: a test pushes events, Wait fetches them, and PollKey then hands out the resulting
// keys one at a time. Ports follow the same pattern, with a memory port standing in for the
// device. Sound is switched off in the options, so the tone calls run without an audio device.
std::unique_ptr<DesktopPlatform> MakeDesktop(const std::string& force = "") {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  DesktopOptions options;
  options.force_display = force;
  options.audio = false;
  auto p = std::make_unique<DesktopPlatform>(options);
  EXPECT_TRUE(p->ok()) << p->error();
  return p;
}

// Queues a key press the way SDL delivers it: the key-down event first, then the text event if the
// key types something. SDL copies each event into its queue, so the local structures may go out of
// scope at once.
void PushKey(SDL_Keycode key, int mod, const char* text = nullptr) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = static_cast<Uint16>(mod);
  SDL_PushEvent(&e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, text, sizeof t.text.text);
    SDL_PushEvent(&t);
  }
}

TEST(Desktop, KeysFromEventsInOrder) {
  auto p = MakeDesktop();
  PushKey(SDLK_a, KMOD_NONE, "a");        // a printable key arrives as text
  PushKey(SDLK_x, KMOD_LALT, "x");        // Alt-X, without its text
  PushKey(SDLK_F7, KMOD_NONE);
  PushKey(SDLK_c, KMOD_LCTRL);
  PushKey(SDLK_RETURN, KMOD_NONE, "\r");  // Enter once, whatever text comes with it
  PushKey(SDLK_PAGEDOWN, KMOD_LCTRL);
  PushKey(SDLK_LSHIFT, KMOD_LSHIFT);
  PushKey(SDLK_2, KMOD_LSHIFT, "@");
  p->Wait(0);  // the events are fetched here
  // The length has to be given for the strings that start with a zero byte, or they would be built
  // empty. The second bytes are the scan codes as characters: '-' is 45 for Alt-X, 'A' is 65 for
  // F7 and 'v' is 118 for Ctrl-PgDn.
  const std::string want[] = {"a", std::string("\0-", 2), std::string("\0A", 2), "\x03", "\r",
                              std::string("\0v", 2), "@"};
  for (const std::string& w : want) EXPECT_EQ(p->PollKey(), w);
  // Nothing is left over: the text sent with Alt-X and Enter and the bare Shift press made no key.
  EXPECT_EQ(p->PollKey(), "");
}

// Closing the window ends the session: the next wait throws SessionEnd, once, and no key
// is made of it.
TEST(Desktop, ClosingTheWindowEndsTheSession) {
  auto p = MakeDesktop();
  // With no quit request queued the wait returns normally, so the throw below comes from the
  // pushed event.
  p->Wait(0);
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  try {
    p->Wait(0);
    ADD_FAILURE() << "no SessionEnd";
  } catch (const SessionEnd& end) {
    EXPECT_EQ(end.signal, 0);
  }
  EXPECT_NO_THROW(p->Wait(0));
  EXPECT_EQ(p->PollKey(), "");
}

// Closing the window again while the program is ending (saving) ends the process at once.
TEST(DesktopDeathTest, ClosingTwiceEndsTheProcess) {
  // In this style the child process runs the test binary afresh instead of carrying on from a
  // fork, which matters when the parent may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto p = MakeDesktop();
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        try {
          // The first request throws and is caught, as a program that starts saving would do. The
          // second wait has to end the process itself with code 0; if it returned, the exit with
          // code 3 would fail the test.
          p->Wait(0);
        } catch (const SessionEnd&) {
        }
        SDL_PushEvent(&e);
        p->Wait(0);
        std::exit(3);
      },
      testing::ExitedWithCode(0), "closed twice");
}

// What the display detection sees under each forced fall-back.
TEST(Desktop, DisplayFallBacks) {
  struct Case {
    const char* force;
    bool mode350, palette6, mode200_first, mode200_second, rows43;
  };
  const Case cases[] = {
      {"", true, true, true, true, true},
      {"EGA", true, false, true, true, true},
      {"CGA", false, true, false, true, true},
      {"CGA2", false, true, false, false, false},
  };
  for (const Case& c : cases) {
    // A new platform for each row, because the answer to the 200-line mode can depend on how often
    // it was asked: under "CGA" the first request is refused and the second accepted.
    auto p = MakeDesktop(c.force);
    EXPECT_EQ(p->SetGraphicsMode(GraphicsMode::Ega350), c.mode350) << c.force;
    // The palette is tried only where the 350-line mode was accepted, so the palette6 value of the
    // two CGA rows is not checked.
    if (c.mode350) {
      EXPECT_EQ(p->Screen().height, 350);
      EXPECT_EQ(p->SetPalette(6, 6), c.palette6) << c.force;
    }
    EXPECT_EQ(p->SetGraphicsMode(GraphicsMode::Ega200), c.mode200_first) << c.force;
    EXPECT_EQ(p->SetGraphicsMode(GraphicsMode::Ega200), c.mode200_second) << c.force;
    EXPECT_EQ(p->SetTextRows(43), c.rows43) << c.force;
    EXPECT_TRUE(p->SetTextRows(25));
    EXPECT_TRUE(p->SetGraphicsMode(GraphicsMode::Cga2));
    EXPECT_TRUE(p->Screen().two_colour);
    EXPECT_EQ(p->Screen().height, 200);
    EXPECT_FALSE(p->SetPage(1, 1));  // one page
    EXPECT_TRUE(p->SetPage(0, 0));
    p->Present();
  }
}

// Valid entries are 0 to 15 and valid colours 0 to 63. The highest pair is accepted, and one step
// outside on either side is refused.
TEST(Desktop, PaletteRange) {
  auto p = MakeDesktop();
  EXPECT_TRUE(p->SetPalette(15, 63));
  EXPECT_EQ(p->Screen().palette[15], 63);
  EXPECT_FALSE(p->SetPalette(16, 1));
  EXPECT_FALSE(p->SetPalette(0, 64));
  EXPECT_FALSE(p->SetPalette(-1, 0));
}

TEST(Desktop, ProgramClockMovesOnlyItsOffset) {
  auto p = MakeDesktop();
  p->SetClock(2026, 1, 15, 12 * 3600 + 30.5);
  EXPECT_EQ(p->DateText(), "01-15-2026");
  // Only hours and minutes are compared, since the clock keeps running after it is set.
  EXPECT_EQ(p->TimeText().substr(0, 5), "12:00");
  EXPECT_EQ(p->DayOfMonth(), 15);
  double s = p->Seconds();
  // 12 * 3600 + 30.5 is 43230.5 seconds after midnight; the upper bound leaves a minute for a slow
  // run.
  EXPECT_GE(s, 43230.5);
  EXPECT_LT(s, 43230.5 + 60);
  p->SetClock(0, 0, 0, 23 * 3600 + 59 * 60);  // time of day only: the date stays
  EXPECT_EQ(p->DateText(), "01-15-2026");
  EXPECT_EQ(p->TimeText().substr(0, 5), "23:59");
  p->SetClock(2024, 2, 29, 0);
  EXPECT_EQ(p->DateText(), "02-29-2024");
  EXPECT_EQ(p->TimeText().substr(0, 5), "00:00");
}

TEST(Desktop, PortsByRegisteredAndComNames) {
  auto p = MakeDesktop();
  auto sim = std::make_shared<MemoryPort>();
  p->RegisterPort("SIM", MemoryPortFactory(sim));
  p->SetComDevices({"/dev/velk-missing0", "/dev/velk-missing1", "/dev/velk-missing2", "/dev/velk-missing3"});
  // None of the four device paths exists, so opening by a COM name reports a missing file and
  // leaves the port closed.
  EXPECT_EQ(p->OpenPort(kSecondPort, "COM3:", 4800), kErrNotFound);
  EXPECT_FALSE(p->PortOpen(kSecondPort));
  ASSERT_EQ(p->OpenPort(kTncPort, "SIM", 9600), 0);
  sim->incoming = "cmd:";
  // The wait comes between the arrival of the bytes and the count of those waiting, here the four
  // of "cmd:".
  p->Wait(0);
  EXPECT_EQ(p->PortWaiting(kTncPort), 4);
  std::string got;
  EXPECT_EQ(p->PortRead(kTncPort, got, 80), 0);
  EXPECT_EQ(got, "cmd:");
  EXPECT_EQ(p->PortWrite(kTncPort, "conv\r"), 0);
  EXPECT_EQ(sim->written, "conv\r");
  p->SetModemControl(kTncPort, 2);
  EXPECT_EQ(p->ModemControl(kTncPort), 2);
  sim->fail = true;
  // A failing device is reported as an I/O error, and the port is closed afterwards.
  EXPECT_EQ(p->PortError(kTncPort), kErrDeviceIo);
  EXPECT_FALSE(p->PortOpen(kTncPort));
}

// Passes if the calls return. The second tone has a very high pitch, to cover more than the
// ordinary range.
TEST(Desktop, TonesWithoutASoundDevice) {
  auto p = MakeDesktop();
  p->Tone(800, 3);
  p->Tone(20000, 1);
  p->Beep();
  p->Wait(0);
  SUCCEED();
}

}  // namespace
}  // namespace velk
