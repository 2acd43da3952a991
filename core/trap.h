// The error trap: one place where run-time failures are reported and the caller told how to go on.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>
#include "core/trap_state.h"

namespace velk {

struct Station;

// Codes the trap distinguishes besides those of platform/platform.h.
constexpr int kErrSyntax = 2;        // stored data could not be interpreted
constexpr int kErrOutOfMemory = 7;
constexpr int kErrInternal = 51;     // a broken invariant (an unexpected exception or signal)

// A failed operation is retried at most this often before the caller goes on.
constexpr int kTrapRetries = 3;

// Reports a failure with code (file_name names the file for the file codes): stores it as
// the last error, counts it, writes its message on the top line and sounds the error tones
// as the code requires, and says how the caller goes on. For an unexpected code it writes
// the final report, waits for Enter and returns GiveUp; the caller then throws ProgramEnd.
TrapAction Trap(Station& st, int code, const std::string& file_name = "");

// Reads a distributed text file of the station directory (a DOS-style name such as
// "SYSTEM\\initTAPR.tnc": TNC command files, tables, help) into lines. One over
// kMaxSystemFileBytes is not read: a notice names it and kErrBadFileName is returned.
// Returns 0 or the error code; reports nothing else.
int ReadSystemFile(Station& st, const std::string& name, std::vector<std::string>& lines);
// ReadSystemFile, with a failure reported through the trap.
int ReadStationFile(Station& st, const std::string& name, std::vector<std::string>& lines);

// Runs op (0 or an error code) through the trap, retrying while the trap asks (at most
// kTrapRetries times). Returns 0 or the code of the failure it went on after. Throws
// ProgramEnd when the trap gave up.
int Trapped(Station& st, const std::function<int()>& op, const std::string& file_name = "");

// Thrown to end the program after the trap's final report; RunProgram returns exit_code.
struct ProgramEnd {
  int exit_code = 1;
};

// Writes the final report for code (the diagnostic dump and "OOOPS! ERR number ") on the
// screen and to standard error, and waits for Enter when a keyboard is there.
void FinalReport(Station& st, int code);
// The report's lines without the wait (also what FinalReport writes).
std::string FinalReportText(const Station& st, int code);

// Installs handlers so that a fatal signal (segmentation fault, bus error, arithmetic
// fault, illegal instruction, abort) writes the final report to standard error before the
// program ends. Removed again by RemoveSignalReport.
void InstallSignalReport(const Station& st);
void RemoveSignalReport();

}  // namespace velk
