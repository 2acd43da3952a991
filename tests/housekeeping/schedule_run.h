// A station on a headless platform with a TNC on COM1: at 2026-01-15 01:00, the own station
// N0DEMO-9, for runs of the transmission scheduler seen on the TNC port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "housekeeping/housekeeping.h"
#include "platform/headless.h"

namespace velk::test {

inline const std::string kOwn =
    Fit("N0DEMO-9  151200 @151200/3858.20N/07629.00W-Demo station", 80);

struct ScheduleRun {
  ScheduleRun() {
    std::vector<ScriptCommand> script;
    std::string error;
    ParseScript("wait 100000\n", script, error);
    platform = std::make_unique<HeadlessPlatform>(script, 20468, 3600.0);  // 2026-01-15 01:00
    st.platform = platform.get();
    st.settings.tnc_port = "COM1:";
    platform->OpenPort(kTncPort, "COM1:", 9600);
    EditRow(st.lists.plist, 0) = kOwn;
    EditRow(st.lists.latest, 0) = Fit("N0DEMO-9  151200 @151200/VELK 6.8a on line.", 120);
    st.schedule.next_beacon_s = 1e9;  // the beacon is not under test here
  }

  // Runs housekeeping passes for a span of virtual time, noting when lines containing
  // needle were sent (seconds after the start).
  std::vector<double> Run(double span_s, const std::string& needle) {
    std::vector<double> sent;
    const double start = platform->VirtualTime();
    size_t seen = 0;
    while (platform->VirtualTime() - start < span_s) {
      HousekeepingDue(st);
      const std::string& out = platform->TncOutput();
      size_t at;
      while ((at = out.find(needle, seen)) != std::string::npos) {
        sent.push_back(platform->VirtualTime() - start);
        seen = at + needle.size();
      }
      platform->Wait(0.01);
    }
    return sent;
  }

  Station st;
  std::unique_ptr<HeadlessPlatform> platform;
};

}  // namespace velk::test
