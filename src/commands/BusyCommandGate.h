#pragma once

// What becomes of a menu command that arrives while a long operation runs
// over the data windows (a macro, a formula run): it polls for events, so
// the user's commands are handled between its steps. A command that would
// close or change data windows, or replace the program that is running,
// must not run then.
namespace BusyCommandGate {

enum class Verdict {
    Run,       // reads only, or touches no data window
    Refuse,    // would change data under the operation: beep, nothing else
    Stop,      // would close windows or quit: refused, and the operation is
               // asked to stop, as a close request through the frame does
};

// The verdict for the application slot of that normalised signature (the
// form the action table names).
Verdict verdictWhileBusy(const char *slot);

} // namespace BusyCommandGate
