// velk-tncsim: simulated TNCs on one channel, served on pseudo-terminals or a loopback TCP port.
//
//   velk-tncsim [--kiss] [--pty N] [--link PATH]... [--tcp PORT] [--play FILE]
//   velk-tncsim --help | --version
//
// Prints "pty K PATH" for each pseudo-terminal (K from 1) and "tcp 127.0.0.1:PORT" when
// listening, then logs "cmd K TEXT" for each command a TNC takes and "tx K LINE" for each
// packet it sends. With --kiss the TNCs are KISS TNCs: they log "kiss K NAME VALUE" for
// each KISS parameter set and "bad K WHY" for bytes or frames they could not use. Commands on standard input: "unplug K" and "plug K" (the device vanishes
// and comes back, on a new pseudo-terminal behind the same --link path), "hear LINE" (a
// monitor line heard by every TNC), "raw TEXT" (bytes every TNC's station receives as they
// are, with \r, \n, \\ and \xNN escapes), "quit".
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/tncsim.h"

namespace {

using velk::SimChannel;
using velk::TncSim;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One TNC and the descriptor it is served on.
struct Served {
  std::unique_ptr<TncSim> tnc;
  int fd = -1;            // pty master or TCP connection; -1 while unplugged
  int slave_fd = -1;      // kept open so the pseudo-terminal stays usable between opens
  bool is_pty = false;
  std::string link;       // symlink to the slave, when asked for
  std::string pending;    // output the descriptor has not taken yet
  int number = 0;
};

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Opens a new pseudo-terminal for s; prints its path and points the link at it.
bool OpenPty(Served& s) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("velk-tncsim: pseudo-terminal");
    if (master >= 0) close(master);
    return false;
  }
  const char* name = ptsname(master);
  std::string path = name ? name : "";
  int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  SetNonBlocking(master);
  s.fd = master;
  s.slave_fd = slave;
  s.pending.clear();
  if (!s.link.empty()) {
    std::string tmp = s.link + ".new";
    unlink(tmp.c_str());
    if (symlink(path.c_str(), tmp.c_str()) != 0 || rename(tmp.c_str(), s.link.c_str()) != 0)
      std::perror("velk-tncsim: link");
  }
  std::printf("pty %d %s\n", s.number, path.c_str());
  std::fflush(stdout);
  return true;
}

void ClosePty(Served& s) {
  if (s.fd >= 0) close(s.fd);
  if (s.slave_fd >= 0) close(s.slave_fd);
  s.fd = s.slave_fd = -1;
}

// "\r", "\n", "\\" and "\xNN" in text become their bytes.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

// The options, as the usage and the manual page show them.
struct OptionInfo {
  const char* shown;  // "--pty N"
  const char* help;
};
constexpr OptionInfo kOptions[] = {
    {"--kiss", "every simulated TNC is a KISS TNC (logs \"kiss K NAME VALUE\" and \"bad K WHY\")"},
    {"--pty N", "serve N simulated TNCs, each on a pseudo-terminal (prints \"pty K PATH\")"},
    {"--link PATH", "also link each pseudo-terminal to a fixed path (may be given again)"},
    {"--tcp PORT", "listen on a loopback TCP port, 0 for any (prints \"tcp 127.0.0.1:PORT\")"},
    {"--play FILE", "play a file of timed monitor lines on the channel"},
    {"--help", "print this text and exit"},
    {"--version", "print the version and exit"},
};

std::string UsageText() {
  std::string text = "usage: velk-tncsim";
  for (const OptionInfo& o : kOptions) {
    const std::string shown = o.shown;
    if (shown == "--help" || shown == "--version") continue;
    text += " [" + shown + "]" + (shown == "--link PATH" ? "..." : "");
  }
  text += "\n       velk-tncsim --help | --version\n\n"
          "Simulated TNCs on one channel, for trying a station against a TNC on a real serial path\n"
          "or a TCP port: every line a TNC sends in converse mode is heard by the others.\n"
          "It logs \"cmd K TEXT\" for each command a TNC takes and \"tx K LINE\" for each packet.\n\n"
          "Options:\n";
  for (const OptionInfo& o : kOptions) {
    std::string left = std::string("  ") + o.shown;
    left += left.size() < 16 ? std::string(16 - left.size(), ' ') : "  ";
    text += left + o.help + "\n";
  }
  text += "\nCommands on standard input:\n"
          "  hear LINE     a monitor line heard by every TNC\n"
          "  raw TEXT      bytes every TNC's station receives as they are (\\r, \\n, \\\\, \\xNN)\n"
          "  unplug K      TNC K's device vanishes\n"
          "  plug K        it comes back, on a new pseudo-terminal behind the same --link path\n"
          "  quit          end\n";
  return text;
}

int Usage(const std::string& why) {
  std::fprintf(stderr, "velk-tncsim: %s\n%s", why.c_str(), UsageText().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  int pty_count = -1;
  int tcp_port = -1;
  std::vector<std::string> links;
  std::string play;
  bool kiss = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--kiss") kiss = true;
    else if (a == "--pty" && (v = next())) pty_count = std::atoi(v);
    else if (a == "--link" && (v = next())) links.push_back(v);
    else if (a == "--tcp" && (v = next())) tcp_port = std::atoi(v);
    else if (a == "--play" && (v = next())) play = v;
    else if (a == "--help") return std::fputs(UsageText().c_str(), stdout) < 0 ? 1 : 0;
    else if (a == "--version") return std::printf("velk-tncsim %s\n", VELK_VERSION_TEXT) < 0 ? 1 : 0;
    else if (a == "--pty" || a == "--link" || a == "--tcp" || a == "--play") return Usage(a + " needs a value");
    else return Usage("unknown option " + a);
  }
  if (pty_count < 0) pty_count = tcp_port < 0 ? std::max<int>(1, links.size()) : 0;

  SimChannel channel;
  if (!play.empty()) {
    std::ifstream in(play, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "velk-tncsim: cannot read %s\n", play.c_str());
      return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string message;
    if (!channel.LoadPlay(ss.str(), message)) {
      std::fprintf(stderr, "velk-tncsim: %s: %s\n", play.c_str(), message.c_str());
      return 1;
    }
  }

  std::vector<std::unique_ptr<Served>> served;
  for (int k = 0; k < pty_count; ++k) {
    auto s = std::make_unique<Served>();
    s->tnc = std::make_unique<TncSim>(&channel);
    s->tnc->SetKiss(kiss);
    s->is_pty = true;
    s->number = k + 1;
    if (k < static_cast<int>(links.size())) s->link = links[k];
    if (!OpenPty(*s)) return 1;
    served.push_back(std::move(s));
  }

  int listener = -1;
  if (tcp_port >= 0) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(tcp_port));
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 4) != 0) {
      std::perror("velk-tncsim: tcp");
      return 1;
    }
    SetNonBlocking(listener);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::printf("tcp 127.0.0.1:%d\n", ntohs(addr.sin_port));
    std::fflush(stdout);
  }

  std::string stdin_line;
  bool stdin_open = true;
  int next_number = pty_count + 1;
  for (;;) {
    std::vector<pollfd> fds;
    if (stdin_open) fds.push_back({0, POLLIN, 0});
    if (listener >= 0) fds.push_back({listener, POLLIN, 0});
    for (auto& s : served) {
      if (s->fd >= 0)
        fds.push_back({s->fd, static_cast<short>(POLLIN | (s->pending.empty() ? 0 : POLLOUT)), 0});
    }
    poll(fds.data(), fds.size(), 20);
    double now = Now();

    // Standard input commands.
    if (stdin_open) {
      char buf[1024];
      pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) {
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) stdin_open = false;
        else stdin_line.append(buf, n);
      }
      for (size_t nl; (nl = stdin_line.find('\n')) != std::string::npos;) {
        std::string cmd = stdin_line.substr(0, nl);
        stdin_line.erase(0, nl + 1);
        if (cmd == "quit") return 0;
        if (cmd.rfind("hear ", 0) == 0) {
          for (auto& s : served) s->tnc->Hear(cmd.substr(5));
        } else if (cmd.rfind("raw ", 0) == 0) {
          for (auto& s : served) s->pending += Unescape(cmd.substr(4));
        } else if (cmd.rfind("unplug ", 0) == 0 || cmd.rfind("plug ", 0) == 0) {
          bool un = cmd[0] == 'u';
          int k = std::atoi(cmd.c_str() + (un ? 7 : 5));
          for (auto& s : served) {
            if (s->number != k || !s->is_pty) continue;
            if (un) {
              ClosePty(*s);
              std::printf("unplugged %d\n", k);
              std::fflush(stdout);
            } else if (s->fd < 0) {
              OpenPty(*s);
            }
          }
        }
      }
    }

    // New TCP connections: one TNC each.
    if (listener >= 0) {
      int c = accept(listener, nullptr, nullptr);
      if (c >= 0) {
        SetNonBlocking(c);
        auto s = std::make_unique<Served>();
        s->tnc = std::make_unique<TncSim>(&channel);
        s->tnc->SetKiss(kiss);
        s->fd = c;
        s->number = next_number++;
        std::printf("connected %d\n", s->number);
        std::fflush(stdout);
        served.push_back(std::move(s));
      }
    }

    // Bytes from the stations.
    for (auto& s : served) {
      if (s->fd < 0) continue;
      char buf[4096];
      ssize_t n = read(s->fd, buf, sizeof buf);
      if (n > 0) {
        s->tnc->Receive(std::string_view(buf, n), now);
      } else if (n == 0 && !s->is_pty) {
        close(s->fd);
        s->fd = -1;
      }
    }

    channel.Advance(now);
    for (auto& s : served) {
      s->tnc->Advance(now);
      for (const auto& line : s->tnc->TakeLog()) {
        // "cmd TEXT" -> "cmd K TEXT"
        size_t blank = line.find(' ');
        std::printf("%s %d%s\n", line.substr(0, blank).c_str(), s->number,
                    line.substr(blank).c_str());
        std::fflush(stdout);
      }
      s->pending += s->tnc->TakeOutput();
      if (s->fd >= 0 && !s->pending.empty()) {
        ssize_t w = write(s->fd, s->pending.data(), s->pending.size());
        if (w > 0) s->pending.erase(0, w);
        if (s->pending.size() > 65536) s->pending.erase(0, s->pending.size() - 65536);
      } else if (s->fd < 0) {
        s->pending.clear();  // nobody is listening while unplugged
      }
    }
    // TCP connections that closed are forgotten.
    for (size_t i = 0; i < served.size();) {
      if (!served[i]->is_pty && served[i]->fd < 0) served.erase(served.begin() + i);
      else ++i;
    }
  }
}
