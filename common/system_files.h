#pragma once
// The files the system keeps in the default directory under names of its
// own, beside the user's address and letter files; each name is written
// here alone.

namespace quil {

// The records of the latest selection, in the layout of an address file:
// the selection writes it whole; the main program's list of selected
// records, its envelope and label runs and its form letters read it.
constexpr const char* kSelectionFileName = "QUIL7";
// The letterhead, five lines.
constexpr const char* kLetterheadFileName = "QUIL6";
// The reminders: the calendar keeps them, quil-data reads and writes them
// too (office/reminder_file.h has the layout).
constexpr const char* kReminderFileName = "QUIL2";
// The records not yet filed, kept for the next start after a crash or a
// closed terminal.
constexpr const char* kRecoveryCopyFileName = ".quil-recovery";

}  // namespace quil
