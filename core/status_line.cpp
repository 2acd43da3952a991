// The status line and the controls line: one text each, built from the settings.
#include "core/status_line.h"

#include <cctype>

#include "core/lists.h"
#include "core/settings.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Turns settings and link flags into two lines of text and draws them on adjacent rows inside one
// frame. A flag counts as on for any nonzero value, and mostly the case of a word shows its state,
// upper for on. The text builders only read the station and need no platform; the drawing
// functions return without one, and cut or pad each line to the full text width.
bool On(double flag) { return flag != 0; }

}  // namespace

std::string DeviceWord(const Station& st) {
  const Settings& s = st.settings;
  const bool spm = On(s.shared_port) && !On(s.hsp);
  const bool gps_port = On(s.gps_mode);
  // The tests are not exclusive: the last one that holds decides, so their order is the
  // precedence. With both wx_mode and gps_mode on, the word is the gps one. Each word is six
  // characters, which keeps the fields after it in place.
  std::string word = "| TNC ";
  if (On(s.wx_mode)) word = "| wx  ";
  if (On(s.serial_mouse)) word = "| T/M ";
  if (On(s.df_mode)) word = "| df  ";
  if (spm) word = "| spm ";
  if (On(s.hsp)) word = "| hsp ";
  if (gps_port) word = "| gps ";
  if (On(s.streets_mode)) word = "|strts";
  if (On(s.arnav)) word = "|arnav";
  if (s.gps_mode == 99) word = "|dlrme";
  // The flags are tested, not just the chosen word, so a mode that lost the precedence can still
  // raise the case: hsp alone stays lower, but hsp with wx_mode gives "| HSP ".
  if (gps_port || spm || word == "| df  " || On(s.wx_mode) || On(s.streets_mode) || On(s.arnav))
    word = Upper(word);
  return word;
}

std::string StatusLineText(const Station& st) {
  const Settings& s = st.settings;
  // A port whose device is away says so until it is back.
  std::string t;
  if (!OwnPositionSet(st.lists)) t += kNoPositionField;
  // The TNC's state: down, not answering, or (the device word below) connected.
  if (st.link.tnc_down) t += "| TNC DOWN ";
  else if (st.link.tnc_not_answering) t += "| TNC NOT ANSWERING ";
  if (st.link.second_down) t += "| PORT2 DOWN ";
  const std::string word = DeviceWord(st);
  if (!((st.link.tnc_down || st.link.tnc_not_answering) && word == "| TNC ")) t += word;
  t += On(s.screen_saver) ? "| SCRNSVR " : "| ScrnSvr ";
  // The CW speed only while CW is on; the device periods while a device feeds the position,
  // else the first intervals of the own beacon and position report; each with its unit.
  if (On(s.cw_enabled) || On(s.cw_freq)) t += "| CW" + NumText(s.cw_wpm) + " wpm ";
  if (DeviceFeedsPosition(s))
    t += "| P-rate" + NumText(s.device_refresh_s) + "s/" + LTrim(NumText(s.device_transmit_s)) + "s ";
  else
    t += "| Rates B" + LTrim(NumText(s.beacon_start_s)) + "s P" + LTrim(NumText(s.position_start_s)) + "s ";
  t += On(s.dgps) ? "|DGPS" : "|dgps";
  t += "| MYA " + Fit(s.digi_alias, 11);
  t += "| " + Mid(s.maplist_name, 9, 4);
  t += On(s.quiet) ? "| beeps " : "| BEEPS ";
  return t;
}

std::string ControlsLineText(const Station& st) {
  const Settings& s = st.settings;
  const bool transmit = On(s.transmit) && s.tnc_port != "NONE";
  std::string t = transmit ? " XMT " : " xmt ";
  t += On(s.logging) ? "| LOG " : "| log ";
  t += On(s.uplinks) ? "| UP " : "| up ";
  t += On(s.dead_reckoning) ? "| DR " : "| dr ";
  if (On(s.cw_freq)) t += "|FREQ";
  else t += On(s.cw_enabled) ? "| CW " : "| cw ";
  t += On(s.fine_position_filter) ? "| pfl" : "| PFL";
  if (On(s.dx_mode)) t += "| *DX* ";
  else if (s.packet_display == 0) t += "| othr ";
  else if (On(s.ignore_mode)) t += "|*SPCL*";
  else t += "| BCNS ";
  t += On(s.hf) ? "| HF  " : "| VHF ";
  t += On(s.fade) ? "|FADE" : "|fade";
  t += "| VIA " + Fit(s.unproto_path, 24);
  return t;
}

void DrawStatusLine(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  const int h = st.display.char_height;
  PutText(fb, r - 2, 1, Fit(StatusLineText(st), kTextColumns), fb.fg, fb.bg);
  DrawControlsLine(st);
  // The frame comes after both texts because they paint the rows it runs along. With h = 14 and r
  // = 25 it spans pixel rows 308 to 335.
  Box(fb, 0, h * (r - 3), kScreenWidth - 1, h * (r - 1) - 1, 12);
}

void DrawControlsLine(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, st.display.bottom_row - 1, 1, Fit(ControlsLineText(st), kTextColumns), fb.fg, fb.bg);
}

}  // namespace velk
