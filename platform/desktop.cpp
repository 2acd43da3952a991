// The desktop platform: SDL2 window, keyboard, mouse and square-wave tones; ports; the real clock.
#include "platform/desktop.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop_keys.h"
#include "platform/end_signals.h"
#include "platform/square_wave.h"

extern char** environ;

namespace velk {

namespace {

constexpr int kAudioRate = 44100;
constexpr uint64_t kPresentIntervalMs = 10; // the window is redrawn at most this often from Wait
constexpr uint64_t kPumpIntervalMs = 3;     // window events are fetched at most this often

double RealTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Whether a sound server or sound card seems to be there; without one SDL's attempts only
// print the sound libraries' complaints.
bool SoundLikely() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  if (::access("/dev/snd", F_OK) == 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  std::string dir = runtime;
  return ::access((dir + "/pulse/native").c_str(), F_OK) == 0 ||
         ::access((dir + "/pipewire-0").c_str(), F_OK) == 0;
}

tm LocalTm(double t) {
  time_t whole = static_cast<time_t>(std::floor(t));
  tm local{};
  localtime_r(&whole, &local);
  return local;
}

}  // namespace

// Queued tones played as a square wave from SDL's audio thread.
struct DesktopPlatform::Audio {
  SDL_AudioDeviceID device = 0;
  ToneQueue queue;  // guarded by SDL_LockAudioDevice

  static void Fill(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Audio*>(user);
    FillSquareWave(self->queue, reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)),
                   kAudioRate);
  }
};

DesktopPlatform::DesktopPlatform(const DesktopOptions& options) : options_(options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: pixels stay sharp
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGINT and SIGTERM are the program's own (platform/end_signals.h), not window events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start the display: ") + SDL_GetError();
    return;
  }
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             options_.window_width, options_.window_height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error_ = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_StartTextInput();

  audio_ = std::make_unique<Audio>();
  if (options_.audio && SoundLikely() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Audio::Fill;
    want.userdata = audio_.get();
    audio_->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_->device != 0) SDL_PauseAudioDevice(audio_->device, 0);
  }
}

DesktopPlatform::~DesktopPlatform() {
  PortSetClose(ports_, kTncPort);
  PortSetClose(ports_, kSecondPort);
  if (audio_ && audio_->device != 0) SDL_CloseAudioDevice(audio_->device);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// --- Clock ---

double DesktopPlatform::ProgramTime() { return RealTime() + clock_offset_s_; }

double DesktopPlatform::Seconds() {
  double t = ProgramTime();
  tm local = LocalTm(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (t - std::floor(t));
}

std::string DesktopPlatform::DateText() {
  tm local = LocalTm(ProgramTime());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return buf;
}

std::string DesktopPlatform::TimeText() {
  tm local = LocalTm(ProgramTime());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

int DesktopPlatform::DayOfMonth() { return LocalTm(ProgramTime()).tm_mday; }

void DesktopPlatform::SetClock(int year, int month, int day, double seconds_of_day) {
  double now = RealTime();
  tm target = LocalTm(now + clock_offset_s_);
  if (year > 0) {
    target.tm_year = year - 1900;
    target.tm_mon = month - 1;
    target.tm_mday = day;
  }
  seconds_of_day = std::clamp(seconds_of_day, 0.0, 86399.999);
  int whole = static_cast<int>(seconds_of_day);
  target.tm_hour = whole / 3600;
  target.tm_min = whole / 60 % 60;
  target.tm_sec = whole % 60;
  target.tm_isdst = -1;
  time_t t = mktime(&target);
  if (t == static_cast<time_t>(-1)) return;  // a date the system cannot express
  clock_offset_s_ = static_cast<double>(t) + (seconds_of_day - whole) - now;
}

// --- Waiting and events ---

void DesktopPlatform::Wait(double max_s) {
  // Always sleeps: a caller waiting for time while keys or a quit request are pending must
  // not spin (a loop that wants keys polls them before it waits).
  PumpEventsSoon();
  if (fb_.dirty || window_dirty_) {
    uint64_t now = SDL_GetTicks64();
    if (now - last_present_ms_ >= kPresentIntervalMs) Present();
  }
  // Sleep on the ports that can take more (a full receive ring would wake us at once).
  pollfd fds[2];
  nfds_t n = 0;
  std::array<int, 2> port_fds = PortSetFds(ports_);
  for (int p = 0; p < 2; p++) {
    if (port_fds[p] < 0) continue;
    if (PortSetWaiting(ports_, p) >= static_cast<int>(kPortReceiveRing)) continue;
    port_fds[p] = PortSetFds(ports_)[p];  // pulling may have found the device gone
    if (port_fds[p] >= 0) fds[n++] = pollfd{port_fds[p], POLLIN, 0};
  }
  double wait_s = std::clamp(max_s, 0.0, 0.01);
  timespec ts{0, static_cast<long>(wait_s * 1e9)};
  ppoll(fds, n, &ts, nullptr);
  PortSetFlush(ports_);
  PumpEvents();
  CheckEnd();
}

void DesktopPlatform::CheckEnd() {
  if (end_thrown_) return;
  const int signal = EndSignal();
  if (!window_closed_ && signal == 0) return;
  end_thrown_ = true;
  throw SessionEnd{signal};
}

// Events are fetched at most every few milliseconds: a loop that polls keys and waits in
// turn then asks the window system about once per pass.
void DesktopPlatform::PumpEventsSoon() {
  if (SDL_GetTicks64() - last_pump_ms_ >= kPumpIntervalMs) PumpEvents();
}

void DesktopPlatform::PumpEvents() {
  if (!window_) return;
  last_pump_ms_ = SDL_GetTicks64();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        OnQuit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Kept until the next PollMouse, so a click shorter than one poll is not lost.
        if (e.button.button == SDL_BUTTON_LEFT) clicked_buttons_ |= 1;
        if (e.button.button == SDL_BUTTON_RIGHT) clicked_buttons_ |= 2;
        break;
      case SDL_KEYDOWN:
        OnKeyDown(e.key);
        break;
      case SDL_TEXTINPUT:
        OnText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        window_dirty_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_dirty_ = true;
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        break;
      default:
        break;
    }
  }
}

void DesktopPlatform::OnKeyDown(const SDL_KeyboardEvent& key) {
  std::string id = KeyIdentity(key.keysym.sym, key.keysym.mod);
  swallow_text_ = !id.empty();  // a key delivered here gives no text as well
  if (!id.empty()) keys_.push_back(id);
}

void DesktopPlatform::OnText(const char* text) {
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  for (std::string& k : TextKeys(text)) keys_.push_back(std::move(k));
}

// Closing the window ends the session: the next wait or key poll throws SessionEnd and the
// program saves before it ends. Closing it again while that save runs ends the process at
// once (ports closed).
void DesktopPlatform::OnQuit() {
  if (window_closed_ && end_thrown_) {
    std::fprintf(stderr, "velk: window closed twice; ending at once\n");
    PortSetClose(ports_, kTncPort);
    PortSetClose(ports_, kSecondPort);
    std::fflush(nullptr);
    std::_Exit(0);
  }
  window_closed_ = true;
}

std::string DesktopPlatform::PollKey() {
  if (keys_.empty()) PumpEventsSoon();
  CheckEnd();
  if (keys_.empty()) return "";
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

bool DesktopPlatform::PollMouse(int& x, int& y, int& buttons) {
  if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS)) return false;
  int wx = 0, wy = 0;
  Uint32 state = SDL_GetMouseState(&wx, &wy);
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  double px = wx * static_cast<double>(out_w) / std::max(win_w, 1);
  double py = wy * static_cast<double>(out_h) / std::max(win_h, 1);
  SDL_Rect area = RasterArea();
  if (px < area.x || py < area.y || px >= area.x + area.w || py >= area.y + area.h) return false;
  x = std::clamp(static_cast<int>((px - area.x) * fb_.width / area.w), 0, fb_.width - 1);
  y = std::clamp(static_cast<int>((py - area.y) * fb_.height / area.h), 0, fb_.height - 1);
  buttons = ((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0) |
            clicked_buttons_;
  clicked_buttons_ = 0;
  return true;
}

// --- Ports ---

int DesktopPlatform::OpenPort(int port, const std::string& name, int baud) {
  return PortSetOpen(ports_, port, name, baud);
}
void DesktopPlatform::ClosePort(int port) { PortSetClose(ports_, port); }
bool DesktopPlatform::PortOpen(int port) { return PortSetIsOpen(ports_, port); }
int DesktopPlatform::PortWaiting(int port) { return PortSetWaiting(ports_, port); }
int DesktopPlatform::PortRead(int port, std::string& out, int max) {
  return PortSetRead(ports_, port, out, max);
}
int DesktopPlatform::PortWrite(int port, std::string_view bytes) {
  return PortSetWrite(ports_, port, bytes);
}
int DesktopPlatform::ModemControl(int port) { return PortSetModemControl(ports_, port); }
void DesktopPlatform::SetModemControl(int port, int value) { PortSetSetModemControl(ports_, port, value); }
int DesktopPlatform::PortError(int port) { return PortSetTakeError(ports_, port); }
std::string DesktopPlatform::PortOpenError(int port) {
  return port == kTncPort || port == kSecondPort ? ports_.open_errors[port] : "";
}
void DesktopPlatform::RegisterPort(const std::string& name, PortFactory factory) {
  velk::RegisterPort(ports_.registry, name, std::move(factory));
}
void DesktopPlatform::SetComDevices(const std::array<std::string, 4>& paths) { ports_.com_devices = paths; }

// --- Display ---

bool DesktopPlatform::SetGraphicsMode(GraphicsMode mode) {
  const std::string& force = options_.force_display;
  switch (mode) {
    case GraphicsMode::Ega350:
      if (force == "CGA" || force == "CGA2") return false;
      ResetFramebuffer(fb_, 640, 350);
      fb_.two_colour = false;
      break;
    case GraphicsMode::Ega200:
      if (force == "CGA2" || (force == "CGA" && mode_200_refusals_ == 0)) {
        mode_200_refusals_++;
        return false;
      }
      ResetFramebuffer(fb_, 640, 200);
      fb_.two_colour = false;
      break;
    case GraphicsMode::Cga2:
      ResetFramebuffer(fb_, 640, 200);
      fb_.two_colour = true;
      break;
    default:
      return false;
  }
  fb_.dirty = true;
  return true;
}

bool DesktopPlatform::SetPalette(int entry, int colour) {
  if (entry < 0 || entry > 15 || colour < 0 || colour > 63) return false;
  // The EGA fall-back: an adapter that shows 640x350 but refuses palette entry 6.
  if (options_.force_display == "EGA" && entry == 6 && fb_.height == 350) return false;
  fb_.palette[entry] = colour;
  fb_.dirty = true;
  return true;
}

// Any raster takes 25 or 43 text rows (the caller sets the text layout); the two-colour
// fall-back has no 43-row layout.
bool DesktopPlatform::SetTextRows(int rows) {
  if (rows != 25 && rows != 43) return false;
  if (rows == 43 && options_.force_display == "CGA2") return false;
  return true;
}

// One display page: the window shows the one framebuffer, so only page 0 exists.
bool DesktopPlatform::SetPage(int drawn, int shown) { return drawn == 0 && shown == 0; }

SDL_Rect DesktopPlatform::RasterArea() {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect r{0, 0, w, h};
  if (w * 3 > h * 4) {
    r.w = h * 4 / 3;
    r.x = (w - r.w) / 2;
  } else {
    r.h = w * 3 / 4;
    r.y = (h - r.h) / 2;
  }
  return r;
}

void DesktopPlatform::Present() {
  if (!renderer_) return;
  if (texture_ == nullptr || texture_height_ != fb_.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 fb_.width, fb_.height);
    texture_height_ = fb_.height;
    fb_.dirty = true;
    if (!texture_) return;
  }
  FlushText(fb_);
  if (fb_.dirty) {
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; i++) colours[i] = 0xFF000000u | PixelRgb(fb_, i);
    std::size_t count = static_cast<std::size_t>(fb_.width) * fb_.height;
    rgb_.resize(count);
    for (std::size_t i = 0; i < count && i < fb_.pixels.size(); i++) rgb_[i] = colours[fb_.pixels[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), fb_.width * static_cast<int>(sizeof(uint32_t)));
    fb_.dirty = false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect area = RasterArea();
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  window_dirty_ = false;
  last_present_ms_ = SDL_GetTicks64();
}

// --- Tones ---

void DesktopPlatform::Tone(double frequency, double ticks) {
  if (!audio_ || audio_->device == 0) return;
  SDL_LockAudioDevice(audio_->device);
  QueueTone(audio_->queue, frequency, ticks, kAudioRate);
  SDL_UnlockAudioDevice(audio_->device);
}

// The PC's beep: 800 Hz for a quarter of a second.
void DesktopPlatform::Beep() { Tone(800, 0.25 * kToneTicksPerSecond); }

// --- Shell ---

int DesktopPlatform::RunShell() {
  if (!::isatty(STDIN_FILENO)) return -1;  // no terminal to run it in
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  std::printf("\nType exit to return to velk.\n");
  std::fflush(stdout);

  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(shell), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, shell, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);

  int status = -1;
  if (rc == 0) {
    // Keep the window alive meanwhile; keys typed into it are not for the program.
    for (;;) {
      int ws = 0;
      pid_t done = waitpid(pid, &ws, WNOHANG);
      if (done == pid) {
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        break;
      }
      if (done < 0) break;
      PumpEvents();
      keys_.clear();
      window_closed_ = false;  // the window stays while the shell runs
      if (window_dirty_) Present();
      SDL_Delay(50);
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  window_dirty_ = true;
  return status;
}

}  // namespace velk
