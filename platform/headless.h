// The headless platform: virtual clock, scripted keys and port input, captured output.
#pragma once

#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/serial.h"

namespace velk {

// One command of a headless script.
struct ScriptCommand {
  enum Kind { Key, Tnc, Port2, Wait, Screen, Text, Lists, TncOut, Tones, Signal, Close, Quit } kind;
  std::string arg;     // key identity, port text, file name or signal number
  double seconds = 0;  // for Wait
  int line = 0;        // script line, for messages
};

// Parses a script. Returns false with "line N: reason" in error when malformed.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);
// Parses line line_no of a script, appending its commands (none for a blank line or a
// comment). False with "line N: reason" in error when malformed.
bool ParseScriptLine(const std::string& raw, int line_no, std::vector<ScriptCommand>& out,
                     std::string& error);

// A script file read a line at a time, so that a run holds only the commands due next
// however long the script is.
class ScriptReader {
 public:
  // Opens the file and checks every line; false with error ("line N: reason", or that the
  // file cannot be read) when the script cannot run.
  bool Open(const std::string& path, std::string& error);
  // Appends the commands of the next lines that have any; false at the end of the script.
  // A line that no longer reads (the file changed) ends the script with error set.
  bool Next(std::deque<ScriptCommand>& out, std::string& error);
  // How many `tncout` and `tones` dumps the script has.
  int tncout_dumps() const { return tncout_dumps_; }
  int tones_dumps() const { return tones_dumps_; }

 private:
  std::ifstream in_;
  std::string raw_;                      // the line last read
  std::vector<ScriptCommand> commands_;  // its commands, before they are handed on
  int line_no_ = 0;
  int tncout_dumps_ = 0;
  int tones_dumps_ = 0;
};
// Decodes "\xNN" and "\\" in script text.
bool DecodeScriptText(std::string_view text, std::string& out);

// The longest single wait of a script: 30 days of virtual time (about half a minute to run).
constexpr double kMaxScriptWait_s = 30 * 86400.0;

// Thrown when the script ends or says quit; the program unwinds and exits with the code.
// For a script fault, message starts "line N: ".
struct HeadlessRunEnd {
  int exit_code = 0;
  std::string message;
};

// Parses "YYYY-MM-DD HH:MM:SS" into days since 1970-01-01 and seconds of the day.
bool ParseStartTime(const std::string& text, long& days, double& seconds);

class HeadlessPlatform : public Platform {
 public:
  // forced_display: "" accepts every mode; "EGA", "CGA" or "CGA2" refuse modes as those adapters did.
  // The TNC output and the tones of the whole run are kept for TncOutput and the dumps.
  HeadlessPlatform(std::vector<ScriptCommand> script, long start_days, double start_seconds,
                   std::string forced_display = "");
  // Runs a script file as it reads it; the TNC output and the tones are kept only while a
  // `tncout` or `tones` dump of the script is still to come.
  HeadlessPlatform(std::unique_ptr<ScriptReader> script, long start_days, double start_seconds,
                   std::string forced_display = "");

  // Writes the station lists for the `lists` command.
  std::function<std::string()> lists_dumper;
  // Opens the configured devices themselves (serial lines, host:port) instead of the
  // script's in-memory ports; the bytes sent are still captured for `tncout`, the clock
  // then keeps pace with real time so that a real peer can answer.
  void UseRealPorts(bool on) { real_ports_ = on; }
  // The clock keeps pace with real time (a network peer answers in it).
  void KeepRealTime(bool on) { real_time_ = on; }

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
  // An in-process device registered under a name (the simulator "SIM") is opened for that
  // name; every other name opens the script's in-memory port.
  void RegisterPort(const std::string& name, PortFactory factory) override;
  int PortError(int port) override;
  std::string PortOpenError(int port) override;
  void SetComDevices(const std::array<std::string, 4>& paths) override { real_.com_devices = paths; }
  std::vector<std::string> SerialDevices() override;

  std::string PollKey() override;

  bool SetGraphicsMode(GraphicsMode mode) override;
  bool SetPalette(int entry, int colour) override;
  bool SetTextRows(int rows) override;
  bool SetPage(int drawn, int shown) override;
  Framebuffer& Screen() override { return screen_; }
  void Present() override {}

  void Tone(double frequency, double ticks) override;
  void Beep() override;
  int RunShell() override { return 0; }

  // What the program wrote to the TNC port since start (while it is kept, above).
  const std::string& TncOutput() const { return tnc_out_; }
  // Virtual time: seconds since 1970-01-01 00:00 of the PC's local clock.
  double VirtualTime() const { return now_; }

 private:
  struct Port {
    bool open = false;
    std::string rx;          // bytes waiting to be read
    int modem = kModemDtr | kModemRts;
    std::unique_ptr<PortDevice> device;  // a registered in-process device, when opened
    bool real = false;       // opened on a real device (real_)
  };
  static size_t ScriptRxWaiting(const Port& p);
  // Runs the script commands that are due; throws HeadlessRunEnd at its end.
  void Advance();
  void RunOutput(const ScriptCommand& c);
  // Reads the next commands of a script file into script_ when it is empty; false at the end.
  bool Refill();
  // Throws SessionEnd once after a session-ending signal was caught or the script closed the
  // window.
  void CheckEnd();

  std::deque<ScriptCommand> script_;
  std::unique_ptr<ScriptReader> reader_;  // the rest of a script file, when it runs from one
  // Dumps of the TNC output and of the tones still to come; -1: kept for the whole run.
  int tncout_dumps_left_ = -1;
  int tones_dumps_left_ = -1;
  double now_;               // virtual clock
  double offset_ = 0;        // program's own clock offset
  double wait_until_ = -1;   // a `wait` in progress
  double key_since_ = -1;    // when the key at the head of the script became due
  std::string forced_display_;
  bool end_thrown_ = false;
  bool window_closed_ = false;  // the script closed the window
  int ega350_attempts_ = 0;
  int ega200_attempts_ = 0;
  Port ports_[2];
  std::map<std::string, PortFactory> registered_;  // by upper-cased name
  bool real_ports_ = false;
  bool real_time_ = false;
  double real_mark_s_ = -1;  // real (steady) seconds at the last step in real time
  PortSet real_;             // the real devices, with --real-ports
  std::string tnc_out_;
  std::string tones_;
  // The lines of the tones last written, by frequency and length.
  struct ToneLine {
    double frequency = -1;
    double ticks = -1;
    std::string text;
  };
  std::array<ToneLine, 8> tone_lines_;
  size_t next_tone_line_ = 0;
  Framebuffer screen_;
};

}  // namespace velk
