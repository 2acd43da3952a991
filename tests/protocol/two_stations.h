// Two stations, each with its own simulated TNC on one shared channel, run side by side.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/drain.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "housekeeping/scheduler.h"
#include "link/tnc.h"
#include "link/tncsim.h"
#include "tests/core/fake_platform.h"

namespace velk::test {

// One station with its own simulated TNC on the shared channel, in converse mode.
struct SimStation {
  test::FakePlatform pf;
  TncSim tnc;
  Station st;

  SimStation(SimChannel& channel, const std::string& call) : tnc(&channel) {
    tnc.Receive("\x03" "ECHO OFF\rMYCALL " + call + "\rUNPROTO VELK\rconv\r", pf.now);
    tnc.TakeOutput();
    pf.ports[kTncPort].sim = &tnc;
    st.platform = &pf;
    AllocateLists(st.lists);
    st.settings.tnc_port = "COM1:";
    EditRow(st.lists.plist, 0) = Fit(Fit(call, 10) + "151200 @151200/3858.00N/07629.00W-", kPListWidth);
    EditRow(st.lists.latest, 0) = Fit(Fit(call, 10) + "151200 >on the air", kLatestWidth);
    st.lists.heard_slots = 1;
    st.stamps.receive_stamp = "151200 ";
    // Only messages go out: the beacon and position report wait.
    st.schedule.next_beacon_s = 1e9;
    st.schedule.next_position_s = 1e9;
    pf.OpenPort(kTncPort, "COM1:", 9600);
  }

  // Packets this station's TNC sent whose payload holds the text.
  int SentWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : tnc.sent()) n += line.find(text) != std::string::npos;
    return n;
  }
};

struct TwoStations : ::testing::Test {
  SimChannel channel;
  std::unique_ptr<SimStation> a, b;
  double next_pass_s = 0;

  TwoStations() {
    a = std::make_unique<SimStation>(channel, "QX3AA");
    b = std::make_unique<SimStation>(channel, "QX3BB");
    next_pass_s = a->pf.now + 5;
  }

  // Both stations run their main-loop share for the seconds: drain, and every 5 s the scheduler.
  void Run(double seconds) {
    const double end = a->pf.now + seconds;
    while (a->pf.now < end) {
      const double t = a->pf.now + 0.05;
      for (SimStation* s : {a.get(), b.get()}) {
        s->pf.now = t;
        TncDrain(s->st);
        if (t >= next_pass_s) SchedulerPass(s->st);
        s->pf.now = t;  // the pauses of a send do not put one clock ahead of the other
      }
      if (t >= next_pass_s) next_pass_s += 5;
    }
  }
};

}  // namespace velk::test
