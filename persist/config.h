// The configuration file: its name, the defaults, and reading and saving its 43 lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Station;

constexpr int kConfigLines = 43;
// Lines after the 43rd are written only when set (44: the packet forms "current"; 45: the CW
// read-out and the GGA-only option; 46: the network feed; 47: labels "as written"; 48: the days
// track histories and logs are kept; 49: the first intervals of the beacon and the position
// report), and the ones before a written line with their values: files of 43 lines stay as
// they were, and a station that reads only 43 lines reads the longer file as well.
constexpr int kConfigLinesMost = 49;
constexpr const char* kConfigStem = "CFIG68.";

// Sets the file name "CFIG68." + extension from the command-line switch: the (up to) three
// characters after its first "/", upper-cased; "VLK" when there is no "/" or nothing after it.
void ConfigName(Station& st, std::string_view command_switch);
// The extension a switch or an answer gives: up to three characters, upper-cased, cut at a
// blank, a path separator or a control character; "VLK" when that leaves nothing.
std::string ConfigExtension(std::string_view text);
// Where the file is: the station directory's root.
std::filesystem::path ConfigPath(const Station& st);

// Sets every default that holds before the file is read, the unstored ones included.
void ApplyDefaults(Station& st);

// Reads the file into the settings and the own records (rows 0 of the P-List and LATEST).
// Returns false when the file is missing (reported as "-NotFound", error 53); the settings
// then keep their defaults. Lines missing from a short file, fields that cannot be read, and
// lines with characters that are not printable text keep their defaults too (the notice
// naming the file and the lines is kept in st.persist.config.refused_notice and shown).
bool ReadConfig(Station& st);
// Applies the lines of a file (without their line ends) to the settings; a line marked in
// refused is taken as missing.
void ApplyConfigLines(Station& st, const std::vector<std::string>& lines,
                      const std::vector<bool>& refused = {});
// Refuses the lines that hold control characters or bytes outside printable text (a tab
// parts the fields of the blank-separated lines 24 and 40-43): each is emptied and marked in
// refused. Returns their line numbers.
std::vector<int> RefuseDamagedLines(std::vector<std::string>& lines, std::vector<bool>& refused);
// The file's text: 43 lines, each ended by CR LF.
std::string ConfigText(const Station& st);

// The settings lines of the file (3 to 39 and the later ones), without the own records, the
// map view (line 7) and the surveyed position (line 27), which change as the station runs.
std::string SetupText(const Station& st);
// Takes the settings as they are as the saved ones.
void MarkSetupSaved(Station& st);
// Whether the settings differ from the ones last read or saved (false before any was).
bool SetupUnsaved(const Station& st);
// On closing with unsaved settings: asks "SETUP changes are not saved. Save them? (Y/N) [Y]"
// and writes the file under its name on an answer other than N or Esc. Returns 0 (also when
// nothing was asked or saved) or the error code of a failed write, which is said on the
// prompt line for 2 seconds.
int OfferSetupSave(Station& st);

// The SAVE item: asks for an alternate extension, then writes the file (replacing it
// atomically) and makes the current view the home view. Returns 0, or the error code when
// the file could not be written (the old file is then unchanged and the prompt line says so).
int SaveConfig(Station& st);
// Writes the file under the current name without asking. Returns 0 or an error code.
int WriteConfig(Station& st, std::string* why = nullptr);

}  // namespace velk
