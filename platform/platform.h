// The operating-system interface: clock, serial ports, keyboard, display, tones, shell.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/serial.h"

namespace velk {

// Port numbers of the two serial ports.
constexpr int kTncPort = 0;
constexpr int kSecondPort = 1;

// Error codes a platform operation reports (the codes the error trap distinguishes).
constexpr int kErrIllegal = 5;        // a request the device refuses
constexpr int kErrBadFileName = 52;
constexpr int kErrNotFound = 53;
constexpr int kErrDeviceIo = 57;
constexpr int kErrPastEnd = 62;
constexpr int kErrBadName = 64;
constexpr int kErrOverflow = 69;
constexpr int kErrPathNotFound = 76;

// Graphics modes the display detection asks for.
enum class GraphicsMode { Ega350 = 9, Ega200 = 8, Cga2 = 2 };

// Thrown by Wait and PollKey once the session must end without the quit dialogue: the window
// was closed (signal 0) or SIGTERM, SIGHUP, SIGINT or SIGQUIT came. Thrown once; the program then
// saves what it holds and ends.
struct SessionEnd {
  int signal = 0;
};

// One implementation for the desktop (window, termios, real clock) and one for headless runs.
// Every operation is called from the single program thread.
class Platform {
 public:
  virtual ~Platform() = default;

  // --- Clock ---
  // Seconds since local midnight with fractions, with the program's own offset applied.
  virtual double Seconds() = 0;
  // "MM-DD-YYYY" and "HH:MM:SS" of the same clock.
  virtual std::string DateText() = 0;
  virtual std::string TimeText() = 0;
  // Day of the month (1..31) of the same clock.
  virtual int DayOfMonth() = 0;
  // Moves the program's clock so that it now reads the given date and time of day (the system
  // clock is never set). year <= 0 keeps the date.
  virtual void SetClock(int year, int month, int day, double seconds_of_day) = 0;
  // Sleeps until input may be there or max_s has passed (desktop: on the inputs, at most
  // about 10 ms per call; headless: advances the virtual clock and the script). Every loop
  // that waits calls this; none spins on the clock.
  virtual void Wait(double max_s = 0.01) = 0;

  // --- Serial ports ---
  // Opens a port by configured name ("COM1:".."COM4:", a device path, "host:port", or the
  // in-process simulator "SIM") at a baud rate. Returns 0 or an error code
  // (kErrNotFound for a missing device, kErrDeviceIo when it is refused).
  virtual int OpenPort(int port, const std::string& name, int baud) = 0;
  virtual void ClosePort(int port) = 0;
  virtual bool PortOpen(int port) = 0;
  // Characters waiting in the receive buffer; 0 for a closed port.
  virtual int PortWaiting(int port) = 0;
  // Reads up to max characters into out. Returns 0, or kErrDeviceIo when the device failed
  // (the port is then closed and may be opened again), kErrOverflow after a receive overrun.
  virtual int PortRead(int port, std::string& out, int max) = 0;
  virtual int PortWrite(int port, std::string_view bytes) = 0;
  // Modem-control value: the kModemDtr and kModemRts bits.
  virtual int ModemControl(int port) = 0;
  virtual void SetModemControl(int port, int value) = 0;
  // kErrDeviceIo once when the port's device vanished and everything it received has been
  // read (the port is then closed), else 0: notices a dead device without reading it.
  virtual int PortError(int port) { (void)port; return 0; }
  // Why the last OpenPort of the port failed, in words a user can act on ("permission
  // denied (add your user to the dialout group)"); "" when it did not or nothing is known.
  virtual std::string PortOpenError(int port) { (void)port; return ""; }
  // The serial devices present, for a user to pick one (device paths).
  virtual std::vector<std::string> SerialDevices() { return {}; }
  // Registers an in-process device under a name ("SIM"); OpenPort looks such names up first.
  virtual void RegisterPort(const std::string& name, PortFactory factory) { (void)name; (void)factory; }
  // The device paths behind "COM1:".."COM4:" (the settings); used by later OpenPort calls.
  virtual void SetComDevices(const std::array<std::string, 4>& paths) { (void)paths; }

  // --- Keyboard ---
  // One key without waiting: "" when none, one character, or "\0" + scan-code character.
  virtual std::string PollKey() = 0;

  // --- Display ---
  // Graphics mode selection for the display detection; false when refused.
  virtual bool SetGraphicsMode(GraphicsMode mode) = 0;
  virtual bool SetPalette(int entry, int colour) = 0;
  virtual bool SetTextRows(int rows) = 0;
  virtual bool SetPage(int drawn, int shown) = 0;
  virtual Framebuffer& Screen() = 0;
  // Shows the framebuffer now (the desktop also does this from Wait when it changed).
  virtual void Present() = 0;

  // --- Tones ---
  // Queues a tone: frequency in Hz (20000 is silent), duration in ticks of 1/18.2 s.
  virtual void Tone(double frequency, double ticks) = 0;
  virtual void Beep() = 0;

  // --- Shell ---
  // Runs the user's shell in the terminal the program was started from; returns its status.
  virtual int RunShell() = 0;

  // --- Mouse (window) ---
  // Pointer position in raster pixels and buttons (bit 0 left, bit 1 right); false when none.
  virtual bool PollMouse(int& x, int& y, int& buttons) { (void)x; (void)y; (void)buttons; return false; }
};

}  // namespace velk
