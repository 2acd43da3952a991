// The whole program run: start-up, then the main loop until quit, with the trap's last resort.
#include "app/program.h"

#include <exception>
#include <iostream>
#include <new>

#include "app/mainloop.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/trap.h"
#include "persist/backup.h"
#include "persist/config.h"
#include "platform/end_signals.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Sanitizer builds keep their own fatal-signal reports.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSignalReport = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSignalReport = false;
#else
constexpr bool kSignalReport = true;
#endif
#else
constexpr bool kSignalReport = true;
#endif

// Removes the signal report on every way out of the run.
struct SignalReportScope {
  explicit SignalReportScope(const Station& st) {
    if (kSignalReport) InstallSignalReport(st);
  }
  ~SignalReportScope() {
    if (kSignalReport) RemoveSignalReport();
  }
};

}  // namespace

int RunProgram(Station& st, const RunOptions& options) {
  if (!st.platform) {
    std::cerr << "velk: no platform to run on\n";
    return 1;
  }
  SignalReportScope signals(st);
  try {
    Startup(st, options);
    MainLoop(st);
    return st.loop.exit_code;
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const SessionEnd& end) {
    // The window closed or the session ends (logout, shutdown): save, no dialogue; a closed
    // window first asks about settings not saved (closing it again ends at once).
    if (end.signal == 0) OfferSetupSave(st);
    std::cerr << "velk: " << (end.signal != 0 ? EndSignalName(end.signal) : "window closed") << ": "
              << EndOfRunSave(st) << "\n";
    return 0;
  } catch (const std::bad_alloc&) {
    FinalReport(st, kErrOutOfMemory);
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "velk: " << e.what() << "\n";
    FinalReport(st, kErrInternal);
    return 1;
  }
}

}  // namespace velk
