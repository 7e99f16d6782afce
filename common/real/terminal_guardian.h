#pragma once
// The programs of the system exec one another, so the terminal passes from
// process to process with no one to put it back if one of them dies where no
// handler can run (SIGKILL, a crash before its terminal was set up). The
// guardian is the process the user started: it forks the chain of programs
// and waits for it to end; when the terminal is still in raw mode then, it
// puts it back as it found it.

#include <optional>

namespace quil {

// In the process that runs the programs: nothing, go on. In the guardian,
// once the programs ended: the exit status to end with (128 + the signal
// when they were killed). Without a terminal, or when no process can be
// made, nothing: the programs run without a guardian.
std::optional<int> guardTerminal();

}  // namespace quil
