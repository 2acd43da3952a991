// The desktop platform: an SDL2 window, keyboard and audio, termios and TCP ports, the real clock.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/serial.h"

namespace velk {

struct DesktopOptions {
  // "" accepts every display mode. "EGA" refuses palette entry 6 at 640x350 (the 640x350
  // mode then fails the detection); "CGA" refuses the 640x350 mode and the first request
  // for 640x200 in 16 colours; "CGA2" refuses both 16-colour modes and the 43-row layout,
  // leaving the two-colour mode. The same choices as the headless --display option.
  std::string force_display;
  bool audio = true;       // false: tones are dropped without opening a sound device
  int window_width = 960;  // initial window size in pixels (a 4:3 area)
  int window_height = 720;
  std::string title = "velk";
};

class DesktopPlatform : public Platform {
 public:
  explicit DesktopPlatform(const DesktopOptions& options = {});
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // False when the window could not be made (error() says why); nothing else then works.
  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  double Seconds() override;
  std::string DateText() override;
  std::string TimeText() override;
  int DayOfMonth() override;
  void SetClock(int year, int month, int day, double seconds_of_day) override;
  void Wait(double max_s = 0.01) override;

  int OpenPort(int port, const std::string& name, int baud) override;
  void ClosePort(int port) override;
  bool PortOpen(int port) override;
  int PortWaiting(int port) override;
  int PortRead(int port, std::string& out, int max) override;
  int PortWrite(int port, std::string_view bytes) override;
  int ModemControl(int port) override;
  void SetModemControl(int port, int value) override;
  int PortError(int port) override;
  std::string PortOpenError(int port) override;
  std::vector<std::string> SerialDevices() override { return ListSerialDevices(); }
  void RegisterPort(const std::string& name, PortFactory factory) override;
  void SetComDevices(const std::array<std::string, 4>& paths) override;

  std::string PollKey() override;

  bool SetGraphicsMode(GraphicsMode mode) override;
  bool SetPalette(int entry, int colour) override;
  bool SetTextRows(int rows) override;
  bool SetPage(int drawn, int shown) override;
  Framebuffer& Screen() override { return fb_; }
  void Present() override;

  void Tone(double frequency, double ticks) override;
  void Beep() override;

  int RunShell() override;

  bool PollMouse(int& x, int& y, int& buttons) override;

 private:
  struct Audio;

  void PumpEvents();
  void PumpEventsSoon();
  void OnKeyDown(const SDL_KeyboardEvent& key);
  void OnText(const char* text);
  void OnQuit();
  void CheckEnd();        // throws SessionEnd once after the window closed or a signal came
  SDL_Rect RasterArea();  // where the raster is shown, in renderer pixels
  double ProgramTime();   // seconds since the epoch on the program's clock

  DesktopOptions options_;
  int clicked_buttons_ = 0;  // buttons pressed since the last PollMouse (bit 0 left, bit 1 right)
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_height_ = 0;
  std::vector<uint32_t> rgb_;
  Framebuffer fb_;
  bool window_dirty_ = true;     // the window needs drawing again (resized, exposed)
  uint64_t last_present_ms_ = 0;
  uint64_t last_pump_ms_ = 0;
  int mode_200_refusals_ = 0;    // 640x200 requests refused so far under a forced fall-back

  std::deque<std::string> keys_;
  bool swallow_text_ = false;    // drop the text input of a key already delivered
  bool window_closed_ = false;
  bool end_thrown_ = false;

  PortSet ports_;
  double clock_offset_s_ = 0;
  std::unique_ptr<Audio> audio_;
};

}  // namespace velk
