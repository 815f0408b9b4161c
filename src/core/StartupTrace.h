#pragma once

// The start-up trace: with SCRIVOLANT_TRACE_STARTUP set (to anything but "0" or ""), each step
// writes one line to standard error with the milliseconds since the process started and since
// the step before, so each subsystem's share of the start can be read off a plain run.
namespace StartupTrace {
bool Enabled();
// One line: "scrivolant-trace <ms since start> (+<ms since the last mark>) <step>". Nothing
// when the trace is off (one flag test). Any thread may mark.
void Mark(const char *step);
// Milliseconds since the process started (the kernel's start time for the loader's share, the
// program's own clock after that).
double SinceStart();
}
