// Capacities of every fixed table of the station, each with its reason.
#pragma once

#include <cstdint>

#include "platform/screen_size.h"

namespace velk {

// Station record lists: rows 0..80 are allocated, at most 78 entries besides row 0 are kept.
constexpr int kListRows = 81;           // rows 0..80 of the P-List, LATEST, ALL and DIGIS lists
constexpr int kListMaxEntries = 78;     // entries besides row 0 that a list keeps
constexpr int kPListWidth = 80;         // P-List record columns
constexpr int kLatestWidth = 120;       // LATEST and ALL record columns
constexpr int kDigisWidth = 80;         // DIGIS record columns
constexpr int kObjectRows = 80;         // per-row object schedule, rows 0..79

// HEARD log: 26 hour slots by 80 stations, counts capped.
constexpr int kHeardSlots = 26;         // slots 0..25; 1..23 hold the last 23 hours
constexpr int kHeardHours = 23;         // hour slots in use at most
constexpr int kHeardStations = 80;      // station columns 0..79 (0 holds the hour label)
constexpr int kHeardMaxCount = 99;      // a count above this is set back to it

constexpr int kBulletinRows = 25;       // rows 0..24; 1..23 kept, 24 is a work row
constexpr int kBulletinMax = 23;
constexpr int kMailRows = 25;           // rows 0..24; 1..23 form the ring
constexpr int kMailRing = 23;
constexpr int kMailWidth = 80;
constexpr int kIncomingRows = 23;       // lines 1..22
constexpr int kIncomingMax = 22;
constexpr int kOutgoingRows = 11;       // lines 1..10
constexpr int kOutgoingMax = 10;

constexpr int kRawLineRing = 15;        // raw monitor lines, slots 0..12 used
constexpr int kRawLineSlots = 13;

constexpr int kMapListRows = 171;       // MAPLIST table rows 0..170
constexpr int kMapLevels = 4;           // map store slots 0..3
constexpr int kMapLabels = 100;         // labels 0..99 per map
constexpr int kMapPoints = 3001;        // points 0..3000 per map
constexpr int kGlyphs = 38;             // glyph stroke table 0..21, and K-Z for overlays 22..37
constexpr int kDigiPaths = 13;          // named paths, rows 1..12 used
constexpr int kDigiPathWidth = 64;
constexpr int kCapGridRows = 38;        // CAP grid cells 0..37
constexpr int kCapCharts = 37;          // CAP chart table records 0..36
constexpr int kDxPrefixes = 451;        // prefix table records, its END record included
constexpr int kDxLineWidth = 75;        // a DX-cluster line is cut to this before it is kept
constexpr int kTrackRows = 200;         // track memory 0..199
constexpr int kSavedViews = 4;          // saved map views 3, 5, 7, 9

// Weather and telemetry.
constexpr int kRainTenMinuteSlots = 8;  // slots 0-5 of the hour, element 7 the current slot
constexpr int kRainHourSlots = 27;      // slots 0-24 of the day, element 26 the current hour
constexpr int kWxLineBuffer = 256;      // weather-station bytes kept while a line is incomplete
constexpr int kTelemetryChannels = 5;   // analog columns shown (the fifth is reading 4 again)
constexpr int kTelemetryBits = 5;       // on/off bits of a report
constexpr int kTelemetryLinesPerPage = 16;  // report lines shown before ">MORE."

// The text screen's size (kTextColumns, kScreenWidth...) is the display's: platform/screen_size.h.

// NMEA log lines one intake call can leave for the log: a 3-second acquisition takes at most
// one GGA per 0.2-second wait and one RMC.
constexpr int kNmeaLogQueue = 32;

// A distributed text file (TNC command files, RESTORE.TNC, tables, help) larger than this is
// not read: a TNC command file of 30 MB would hold the start for hours.
constexpr std::uintmax_t kMaxSystemFileBytes = 1 << 20;

// A monitor line longer than this is cut before decoding: the longest record holds 120 columns.
constexpr int kMaxLineLength = 512;

// KISS and AX.25: a UI frame with 8 digipeaters (72 address bytes), control, PID and a
// 256-byte information field is 330 bytes; a longer KISS frame is dropped as broken.
constexpr int kKissMaxFrame = 1024;
constexpr int kAx25MaxDigis = 8;        // digipeater addresses an AX.25 frame carries at most
constexpr int kAx25MaxInfo = 256;       // information bytes of one sent frame (longer text is split)
constexpr int kKissReadChunk = 2048;    // bytes of the TNC port decoded at a time; the rest waits there
constexpr int kDefaultRetentionDays = 30;  // days track histories and logs are kept unless set
// The own beacon's and position report's first intervals, in seconds, unless set; each send
// then doubles the interval up to the longest period.
constexpr double kDefaultBeaconStart_s = 120;
constexpr double kDefaultPositionStart_s = 30;
constexpr double kStartIntervalLeast_s = 8, kStartIntervalMost_s = 3600;
// The longest period between the own packets may be set from 30 seconds to an hour.
constexpr double kPeriodLeast_s = 30, kPeriodMost_s = 3600;

}  // namespace velk
