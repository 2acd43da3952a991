// The monitor-line intake: header parse, dispatch of each payload by its form, LATEST/ALL/DIGIS/HEARD upkeep.
#include "protocol/intake.h"

#include "core/event_tones.h"
#include "core/clock.h"
#include <algorithm>
#include <cstring>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "protocol/current_forms.h"
#include "protocol/dest_encoded.h"
#include "protocol/message_ids.h"
#include "protocol/messages.h"
#include "protocol/objects.h"
#include "protocol/dx.h"
#include "protocol/position.h"
#include "protocol/queries.h"
#include "protocol/weather.h"
#include "protocol/third_party.h"
#include "protocol/time_fields.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr int kLongInfo = 256;       // a longer information field makes the line ignored
constexpr int kShownLength = 12;     // longer lines show their status word
constexpr int kLatestText = 103;     // LATEST columns 18-120
constexpr int kNetworkColumn = 17;   // LATEST column marking a station last heard from the network

bool StartsWith(std::string_view s, const char* prefix) { return s.starts_with(prefix); }

// Leaves an NMEA sentence of the line for the GPS intake above: the position before the
// sentence and the callsign of the station it places.
void HandNmeaUp(IntakeState& in, IntakeResult& out, int offset, std::string_view call) {
  in.nmea_call.assign(call);
  out.handoff = Handoff::Nmea;
  out.nmea_offset = offset;
  out.nmea_call = in.nmea_call;
}


bool DtrOn(Station& st) {
  return st.platform && st.platform->PortOpen(kTncPort) &&
         (st.platform->ModemControl(kTncPort) & 1) != 0;
}

// Pixel span of a text row (1-based).
int RowTop(const Station& st, int row) { return st.display.char_height * (row - 1); }
int RowBottom(const Station& st, int row) { return st.display.char_height * row - 1; }

// Scrolls text rows 1..last up by one row, pixels and cells, leaving row `last` blank.
void ScrollRowsUp(Station& st, int last) {
  Framebuffer& fb = st.platform->Screen();
  FlushText(fb);
  const int h = fb.cell_height;
  last = std::min(last, fb.rows);
  if (last < 1 || h <= 0) return;
  const int band = std::min(h * last, fb.height);
  if (band > h) {
    std::memmove(fb.pixels.data(), fb.pixels.data() + static_cast<size_t>(fb.width) * h,
                 static_cast<size_t>(fb.width) * (band - h));
  }
  std::fill(fb.pixels.begin() + static_cast<size_t>(fb.width) * std::max(0, band - h),
            fb.pixels.begin() + static_cast<size_t>(fb.width) * band, 0);
  PixelsChanged(fb, 0, 0, fb.width - 1, band - 1);
  const size_t cols = kTextColumns;
  if (last > 1) std::memmove(fb.text_chars.data(), fb.text_chars.data() + cols, cols * (last - 1));
  std::fill(fb.text_chars.begin() + cols * (last - 1), fb.text_chars.begin() + cols * last, ' ');
  fb.dirty = true;
}

// VIEW screen: scroll the rows above the monitor row and write text on the row above it.
void ViewPrint(Station& st, int col, std::string_view text) {
  if (!st.platform) return;
  const int row = MonitorRow(st) - 1;
  ScrollRowsUp(st, row);
  PutText(st.platform->Screen(), row, col, text, st.settings.text_fg, st.settings.text_bg);
}

// Whether the current LATEST row still holds the text of a station just added ("NEW").
bool LatestTextNew(const Station& st) {
  const int row = st.lists.current_latest;
  return row >= 0 && row < kListRows && RTrimmed(MidView(st.lists.latest[row], 18)) == "NEW";
}

// LATEST and ALL update after the decoders: stores `text` as the station's latest packet.
void UpdateLatest(Station& st, const std::string& key, std::string_view text, IntakeResult& out) {
  IntakeState& in = st.intake;
  Lists& lists = st.lists;
  const int row = lists.current_latest;
  if (row <= 0 || row >= kListRows) return;
  std::string& latest = EditRow(lists.latest, row);
  const std::string_view fresh = RTrimmed(text.substr(0, std::min<size_t>(text.size(), kLatestText)));
  const bool changed = !RTrimmed(MidView(latest, 18)).ends_with(fresh);
  lists.status_word = "BCN:";
  latest = key;
  latest += st.stamps.receive_stamp;
  latest += text;
  latest.resize(kLatestWidth, ' ');
  if (in.from_network) WriteAt(latest, kNetworkColumn, "N");
  if (!changed) return;
  if (st.settings.dx_mode == 0 && (st.settings.packet_display != 0 || st.settings.grid_mode != 0)) {
    AppendAll(st, latest);
    out.announce_newest = true;
    lists.status_word = "New:";
    SoundEvent(st, ToneEvent::NewBeacon);
  }
  PacketDisplay(st, latest, " Bcn", lists.latest_first);
}

// The own packet heard back through a digipeater.
void OwnPacketHeard(Station& st) {
  const double now = Now(st);
  st.intake.last_own_digipeat_s = now;
  if (st.settings.grid_mode == 0) return;
  // From column 6, as the line itself: the status word goes in front of it.
  ShowOnMonitorRow(st, 6,
                   " CONGRATS!!!   YOUR PACKET WAS DIGIPEATED!!   EVERYONE ELSE SHOULD SEE YOU TOO! ");
  SoundEvent(st, ToneEvent::OwnDigipeated);
  TransmitSchedule& s = st.schedule;
  s.beacon_interval_s = st.settings.max_period_s;
  s.position_interval_s = st.settings.max_period_s;
  s.next_beacon_s = now + st.settings.max_period_s;
  s.next_position_s = now + st.settings.max_period_s;
}

// The station of a line is heard: its LATEST row (added when new), its DIGIS row with the
// header (heard direct when no digipeater has repeated it) and its HEARD count. A line from
// the network marks the LATEST row instead and counts only on the radio's logs.
void KeepHeard(Station& st, const Header& h, std::string_view header) {
  Lists& lists = st.lists;
  const bool net = st.intake.from_network;
  if (lists.current_latest == -1) {
    AddLatest(st, h.source_key, st.settings.dx_mode != 0);  // a cluster user in DX mode
    lists.status_word = "Add:";
  }
  const int row = lists.current_latest;
  if (row > 0 && row < kListRows) WriteAt(EditRow(lists.latest, row), kNetworkColumn, net ? "N" : " ");
  if (st.settings.dx_mode == 0 && row >= 0 && row < kListRows) {
    std::string& digi = EditRow(lists.digis, row);
    static constexpr std::string_view kBlanksAfter = "                              ";  // 30
    WriteField(digi, kDigisWidth, 2, header);
    WriteField(digi, kDigisWidth, 2 + static_cast<int>(header.size()), kBlanksAfter);
    const int star = Instr(header, "*");
    if (!net && (star == 0 || star < h.source_end)) WriteAt(digi, 1, "*");
  }
  if (!net) CountHeard(st);
}

void DecodeLine(Station& st, std::string& line, std::string_view via, IntakeResult& out);

// A third-party packet: the sender is heard (a sender heard first so gets the packet as its
// text), and the line it passes on is decoded as if heard, under its own source, its DIGIS row
// naming the sender. A line passed on inside one (`via` names who passed it) is not opened
// again. False when the payload is not one (or is nested).
bool ThirdParty(Station& st, const Header& h, const std::string& line, std::string_view via,
                IntakeResult& out) {
  std::string inner;
  if (!via.empty() || !ThirdPartyLine(MidView(line, h.separator + 1), inner)) return false;
  FindLatest(st, h.source_key);
  KeepHeard(st, h, std::string_view(line).substr(0, std::min<size_t>(line.size(), h.separator)));
  // The sender's first text is what it passed on; later ones leave its own texts alone.
  if (LatestTextNew(st)) UpdateLatest(st, h.source_key, MidView(line, h.separator + 1), out);
  DecodeLine(st, inner, RTrim(h.source_key), out);
  return true;
}

// Steps after the header parse. Returns when the line is done; the status word tells why.
// `via` names the station that passed the line on, or is empty.
void DecodeLine(Station& st, std::string& line, std::string_view via, IntakeResult& out) {
  IntakeState& in = st.intake;
  Lists& lists = st.lists;
  const Settings& set = st.settings;

  const int colon = Instr(line, ":", 7);
  if (static_cast<int>(line.size()) - colon > kLongInfo) {
    lists.status_word = "Long";
    return;
  }
  if (MidView(line, 46).starts_with("Z ") && DxMailLine(st, line)) {
    st.link.dx_line = true;
    return;
  }
  // A sentence of any talker ("$GPVTG", "$GNVTG", "$BDGGA"...).
  const bool sentence = At(line, 1) == '$' && At(line, 7) == ',';
  if (set.shared_port != 0 && sentence) {
    // The own receiver's sentence; with no own fix pending it starts an acquisition of its
    // own, else it goes on with the pending one (a VTG or RMC completes it).
    lists.current = -1;
    if (st.nav.pending_fix_time_s == 0 || lists.pending_fix_station != 0) {
      st.nav.cycle_complete = false;
      st.nav.position_taken = false;
    }
    HandNmeaUp(in, out, 0, Fit(lists.plist[0], 10));
    return;
  }
  if (sentence && MidView(line, 4).starts_with("VTG,") && lists.pending_fix_station != -1) {
    lists.status_word = "LN2:";
    lists.current = lists.pending_fix_station;
    const int row = lists.current;
    if (row >= 0 && row < kListRows) HandNmeaUp(in, out, 0, Fit(lists.plist[row], 10));
    return;
  }
  if (StartsWith(line, "VELK DE")) RewriteVelkDe(line);

  const Header h = ParseHeader(st, line);
  if (h.dgps_relay) {
    in.dgps_payload.assign(MidView(line, h.separator + 1));
    out.dgps_payload = in.dgps_payload;
  }
  if (!h.wanted) return;
  const std::string& key = h.source_key;
  const int sep = h.separator;
  FindPList(st, key);

  if (At(line, sep + 1) == 2 && set.arnav != 0) {
    out.handoff = Handoff::Arnav;
    out.arnav_separator = sep;
    return;
  }
  if (h.compressed) DecodeCompressed(st, line, sep, h.source_end + 2);
  // Today's forms of position reports become reports of the station's own forms.
  const CurrentReport today =
      MayBeCurrentReport(At(line, sep + 1))
          ? RewriteCurrentReport(line, sep, DestinationCall(h.path), UtcDdhhmm(st.stamps, st.settings))
          : CurrentReport{};

  const int plen = static_cast<int>(line.size()) - sep;
  if (Upper(Mid(line, sep + 1, 6)) == "?VELK?") {
    AnswerQuery(st, MidView(line, sep + 1), true);
    return;
  }
  if (MidView(line, sep + 1).starts_with("?WX?")) {
    AnswerWeatherQuery(st);
    return;
  }
  if (MidView(line, sep + 1).starts_with("!VELK1<") && plen == 24) st.map.ssid_symbols = Mid(line, sep + 8, 17);
  if (MidView(line, sep + 1).starts_with("Ping! ") && TimerElapsed(Now(st), in.last_ping_s, 15) && !BeepsOff(st)) {
    SoundEvent(st, ToneEvent::Ping);
    in.last_ping_s = Now(st);
    return;
  }
  const char type = At(line, sep + 1);
  // Raw weather-station data: 15 characters make a line (14 is the short form of the same).
  if ((type == '*' && (plen == 14 || plen == 15)) || type == '#') {
    if (RemoteWx(st, MidView(line, sep + 1), key, in.record)) out.commit = true;
    return;
  }
  in.path = h.path;
  if (StartsWith(line, "SATFAC")) in.last_satfac_s = Now(st);
  if (type == '}' && ThirdParty(st, h, line, via, out)) return;

  // Today's messages have the ":" at payload character 11: character 10 is the addressee's.
  const bool current_message = CurrentMessage(Mid(line, sep + 1, 11));
  const bool killed = !current_message && At(line, sep + 10) == '_';
  if (killed) line[sep + 10 - 1] = '-';

  FindLatest(st, key);
  const std::string_view header = std::string_view(line).substr(0, std::min<size_t>(line.size(), sep));
  if (via.empty()) KeepHeard(st, h, header);
  else KeepHeard(st, h, ThirdPartyHeader(header, via));

  if (h.destination == "ID") {
    const int row = lists.current_latest;
    const bool is_new = row >= 0 && row < kListRows && Right(RTrim(lists.latest[row]), 3) == "NEW";
    if (!is_new) {
      lists.status_word = "ID: ";
      return;
    }
  }
  const char tenth = At(line, sep + 10);
  if (tenth == ':' || current_message) {
    lists.status_word = "Msg:";
    if (HandleMessageLine(st, line, sep)) out.announce_newest = true;
    return;
  }
  if (!current_message && (tenth == '*' || killed)) {
    // An object: its position is kept under its name, its text under the sender's.
    std::string payload = Mid(line, sep + 1);
    if (killed) payload[9] = '_';
    ParsedObject object;
    const ObjectForm form = ParseObjectPayload(payload, object, today.object);
    if (form != ObjectForm::kNone) {
      lists.status_word = "VLK:";
      in.latest_text.assign(line, std::min(line.size(), static_cast<size_t>(sep)));
      std::string record;
      const bool stored =
          form == ObjectForm::kObject && ReceiveObject(st, object, key, record) == ObjectOutcome::kStored;
      if (stored) out.commit = true;
      // A stored position keeps the LATEST text of a station already heard.
      if (!stored || LatestTextNew(st)) UpdateLatest(st, key, in.latest_text, out);
      return;
    }
  }
  // A sentence with its "$" is no bare body ("$GPGLL," has its comma at character 7 too).
  if (At(line, sep + 1) != '$' && (At(line, sep + 7) == ',' || At(line, sep + 7) == '.')) InsertBareGga(line, sep);
  if (At(line, sep + 1) == '$') {
    HandNmeaUp(in, out, sep, key);
    return;
  }

  lists.status_word = "VLK:";
  in.latest_text.assign(line, std::min(line.size(), static_cast<size_t>(sep)));
  bool position_stored = false;
  if (type == '_' && PositionlessWx(st, MidView(line, sep + 1), key, in.record)) {
    out.commit = true;
  } else if (DecodeReport(st, line, sep, key, in.cw_text)) {
    out.commit = true;
    position_stored = true;
  }
  // A stored position keeps the LATEST text of a station already heard.
  const bool latest_due = !position_stored || LatestTextNew(st);
  if (today.emergency && out.commit && lists.current > 0 && lists.current < kListRows) {
    // An emergency raises the station alarm when it is new; later ones follow its moves.
    if (lists.alarm != lists.current) lists.alarm_sounding = true;
    lists.alarm = lists.current;
  }
  if (set.dx_mode != 0) {
    const DxOutcome dx = DoDxLine(st, line, sep, in.path, in.record);
    if (dx.placed) out.commit = true;
    if (dx.handled) {
      st.link.dx_line = true;
      return;
    }
    if (!dx.cw.empty()) in.cw_text = dx.cw;
    out.redraw_all = out.redraw_all || dx.redraw_all;
  }
  if (latest_due) UpdateLatest(st, key, in.latest_text, out);
}

}  // namespace

int MonitorRow(const Station& st) { return st.display.bottom_row; }

Header ParseHeader(Station& st, std::string_view line) {
  Lists& lists = st.lists;
  const Settings& set = st.settings;
  Header h;
  lists.status_word = "To?";
  const int len = static_cast<int>(line.size());

  h.source_end = Instr(line, ">", 4) - 1;
  if (h.source_end < 3 || h.source_end > 9) {
    lists.status_word = "No>:";
    return h;
  }
  std::string_view source = line.substr(0, std::min<size_t>(line.size(), static_cast<size_t>(h.source_end)));
  if (!source.empty() && source.back() == '*') source.remove_suffix(1);
  AssignFit(h.source_key, source, 10);

  if (set.role == 0 && h.source_key == Fit(lists.plist[0], 10)) {
    lists.status_word = "My:";
    if (!st.intake.from_network) OwnPacketHeard(st);
    return h;
  }

  h.separator = Instr(line, ":", 7);
  if (h.separator < 7 || len - h.separator < 3) {
    lists.status_word = "Hdr?";
    return h;
  }
  const int sep = h.separator;
  if (set.aea != 0) {
    for (int q = Instr(line, ">", h.source_end + 5); q > 0 && q <= sep;
         q = Instr(line, ">", h.source_end + 5)) {
      h.source_end = q - 1;
    }
  }
  h.destination.assign(MidView(line, h.source_end + 2, 2));
  h.path.assign(MidView(line, h.source_end + 2, sep - h.source_end - 2));

  if (StartsWith(h.path, "DGPS")) {
    StatusNotice(st, " DGPS ACTIVE ON FREQ", 11);
    h.dgps_relay = set.dgps != 0;
    if (At(line, sep + 20) == '.') h.wanted = true;
  }
  static constexpr std::string_view kWanted[] = {"VE", "BE", "MA", "ID", "CQ", "DF", "SK",
                                                 "QS", "GP", "WX", "SP", "TE", "DR"};
  const std::string_view destination = h.destination;
  if (destination.size() == 2) {
    for (std::string_view d : kWanted)
      if (destination[0] == d[0] && destination[1] == d[1]) h.wanted = true;
  }
  // Today's stations send to destinations beginning "AP", or carry their latitude in it.
  if (h.destination == "AP" || DestEncodedType(At(line, sep + 1))) h.wanted = true;
  if (set.ignore_mode != 0) {
    h.wanted = StartsWith(h.path, "SPCL") || Upper(Mid(line, sep + 10, 4)) == ":ACK" ||
               Upper(Mid(line, sep + 11, 4)) == ":ACK";
  }
  if (set.packet_display == 0) h.wanted = true;
  if (At(line, sep + 1) == 28 && (len - sep == 7 || At(line, sep + 8) == '*')) h.compressed = true;
  // A compressed report's destination carries its latitude, never a wanted destination.
  if (h.compressed && set.ignore_mode == 0) h.wanted = true;
  if (h.wanted) lists.status_word = "Ok>";
  return h;
}

bool RewriteVelkDe(std::string& line) {
  // The text starts after the "!" at 16, or at 24 after "/DDHHMM ".
  int text_start;
  std::string time_field;
  if (At(line, 16) == '!') {
    text_start = 17;
    time_field = "!";
  } else if (At(line, 16) == '/') {
    text_start = 24;
    const std::string t = Mid(line, 17, 6);
    bool digits = t.size() == 6;
    for (char c : t) {
      if (c > '9') digits = false;
    }
    time_field = digits ? "@" + t + "z" : "!";
  } else {
    return false;
  }
  const std::string header = RTrim(Mid(line, 9, 6)) + "-" + Mid(line, 15, 1) + ">VELK:";
  const char lat_code = At(line, text_start + 7);
  const char lon_code = At(line, text_start + 16);
  const char lat_letter = lat_code == '\'' ? 'N' : lat_code == ',' ? 'S' : 0;
  const char lon_letter = lon_code == ')' ? 'E' : lon_code == '(' ? 'W' : 0;
  std::string report;
  if (lat_letter && lon_letter) {
    report = Mid(line, text_start, 7) + lat_letter + "/" + Mid(line, text_start + 8);
    if (report.size() >= 18) report[17] = lon_letter;
  } else {
    report = Mid(line, text_start);
  }
  line = header + time_field + report;
  return true;
}

bool InsertBareGga(std::string& line, int sep) {
  const int first = Instr(line, ",", sep + 7);
  if (first == 0) return false;
  const int offset = first - (sep + 7);
  auto first_of = [&](const char* a, const char* b, int from) {
    const int x = Instr(line, a, from), y = Instr(line, b, from);
    if (x == 0) return y;
    if (y == 0) return x;
    return std::min(x, y);
  };
  const int ns = first_of(",N,", ",S,", sep + 12);
  if (ns == 0 || ns > sep + 17 + offset) return false;
  const int ew = first_of(",W,", ",E,", ns + 8);
  if (ew == 0 || ew > sep + 30 + offset) return false;
  line.insert(sep, "$GPGGA,");
  return true;
}

IntakeResult DoRcvPkt(Station& st, std::string_view raw) {
  IntakeState& in = st.intake;
  Lists& lists = st.lists;
  IntakeResult out;
  st.trace = "In DoRcvPkt";
  lists.status_word = "Hrd:";
  in.cw_text.clear();

  std::string& line = in.line;
  line.assign(raw.substr(0, std::min(raw.size(), static_cast<size_t>(kMaxLineLength))));
  if (StartsWith(line, "cmd:") || StartsWith(line, "pms:")) line.erase(0, 4);
  const bool shown = static_cast<int>(line.size()) > kShownLength;

  if (st.screen == Screen::View) ViewPrint(st, 1, (in.from_network ? "N" : " ") + Left(line, 78));
  if (shown && DtrOn(st)) ShowOnMonitorRow(st, 6, line);
  if (StartsWith(line, "*** CONN")) {
    TerminalMode(st, "T", st.link.line);
    st.trace = "Finished RcvPkt";
    out.line = line;
    out.row = lists.current;
    return out;
  }
  // A line cut to the longest the intake takes is long however its field reads.
  if (raw.size() > static_cast<size_t>(kMaxLineLength)) lists.status_word = "Long";
  else DecodeLine(st, line, {}, out);
  if (shown) ShowOnMonitorRow(st, 2, lists.status_word);
  st.trace = "Finished RcvPkt";
  out.line = line;
  out.row = lists.current;
  out.commit = out.commit && out.row != -1;
  if (out.commit) out.record = in.record;
  out.cw_text = in.cw_text;
  return out;
}

void ShowOnMonitorRow(Station& st, int col, std::string_view text) {
  if (!st.platform || st.lists.hooked != -1 || st.screen == Screen::View) return;
  if (col < 1 || col > kTextColumns) return;
  Framebuffer& fb = st.platform->Screen();
  const int row = MonitorRow(st);
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(kTextColumns - col + 1)));
  // Beyond column 2 the row is blanked first: written whole, so only the changed cells are drawn.
  if (col > 2) {
    PutField(fb, row, 1, "", col - 1, st.settings.text_fg, st.settings.text_bg);
    PutField(fb, row, col, text, kTextColumns - col + 1, st.settings.text_fg, st.settings.text_bg);
  } else {
    PutText(fb, row, col, text, st.settings.text_fg, st.settings.text_bg);
  }
}

void ViewNote(Station& st, std::string_view text) {
  if (st.screen == Screen::View) ViewPrint(st, 2, Left(text, 78));
}

void DrawViewBanner(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int row = MonitorRow(st);
  PutText(fb, row, 1,
          Fit(" VIEW MODE!  Colors show results of VELK parsing.  CANCEL WITH ANY OTHER SCREEN.",
              kTextColumns),
          st.settings.text_fg, st.settings.text_bg);
  Box(fb, 0, RowTop(st, row), kScreenWidth - 1, RowBottom(st, row), 12);
}

void ShowViewScreen(Station& st, const std::array<std::string, kRawLineRing>& ring, int next_slot) {
  if (st.screen != Screen::View) {
    st.screen = Screen::View;
    if (st.platform) ClearScreen(st.platform->Screen());
  }
  if (!st.platform) return;
  DrawViewBanner(st);
  ViewPrint(st, 1, " *** LAST 12 packets in VIEW BUFFER:");
  FrameViewRow(st, 12, false);
  int slot = (next_slot >= 0 && next_slot < kRawLineSlots) ? next_slot : 0;
  for (int i = 0; i < kRawLineSlots; ++i) {
    ViewPrint(st, 1, " " + Left(ring[slot], 79));
    slot = (slot + 1) % kRawLineSlots;
  }
}

void FrameViewRow(Station& st, int colour, bool inset) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int row = MonitorRow(st) - 1;
  if (inset) {
    Box(fb, 4, RowTop(st, row), kScreenWidth - 5, RowBottom(st, row) - 1, colour);
  } else {
    Box(fb, 0, RowTop(st, row) - 2, kScreenWidth - 1, RowBottom(st, row) + 1, colour);
  }
}

}  // namespace velk
