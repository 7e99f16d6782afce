#pragma once
// The process-wide state that signals need to put the terminal back: a
// signal handler can only write bytes and set the terminal's settings, so
// everything it needs is prepared here in advance. One terminal at a time
// uses it.

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace quil::terminal_signals {

// Writes everything to the terminal, waiting a little while it takes
// nothing; gives up silently when the terminal is gone. Safe in a signal
// handler.
void writeAll(int fd, const char* data, std::size_t length);

// What an ending signal, a crash or exit() does to the terminal: these bytes
// to outputFd, these settings to inputFd. Prepared again whenever they
// change; bytes beyond 512 are cut.
void armEmergencyRestore(int inputFd, int outputFd, const termios& settings, std::string_view bytes);
void disarmEmergencyRestore();
// Puts the terminal back as armed, once; nothing when not armed.
void emergencyRestore();

// SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals restore the
// terminal and then end the process as the signal means (a signal a parent
// set to be ignored stays ignored); SIGWINCH marks a resize and wakes the
// wait for input; exit() restores the terminal too. SIGTSTP puts the
// terminal back as armed (without disarming) before the process stops with
// its whole process group (its job, the guardian included), and
// SIGCONT marks the continuation and wakes the wait, so that the terminal
// can take raw mode back and redraw: the shell may have changed its
// settings in between.
void install();
// Back to the handlers found by install().
void uninstall();

// The process group of a command the program started that does not end with
// it by itself (the printer command, which may never read its input): an
// ending signal, a lost terminal or exit() ends the group too. 0 for none.
void watchCommandGroup(pid_t group);
// Ends the watched group, if any: SIGTERM (and SIGCONT, should it be
// stopped), a moment's grace, then SIGKILL. Safe in a signal handler.
void endCommandGroup();

// Whether the terminal was resized since the last takeResize().
bool resizePending();
bool takeResize();

// Whether the process was continued after a stop since the last
// takeContinued().
bool continuedPending();
bool takeContinued();

// The pipe that a resize writes to, so that a wait for input wakes up; -1
// when it could not be made (a resize then waits for the next key).
void openWakePipe();
void closeWakePipe();
int wakeFd();
void drainWakePipe();

}  // namespace quil::terminal_signals
