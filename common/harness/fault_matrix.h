#pragma once
// The positions of a fault matrix: where inside a file a read error or a
// full disk is made to strike, so that every line of the file is hit once
// at its start and once one byte short of its end. The tests and the
// robustness figures share them, so both try the same faults.

#include <string>
#include <string_view>
#include <vector>

#include "common/harness/fake_file_system.h"

namespace quil::test {

enum class Fault { Read, Write };

const char* faultName(Fault fault);

// The byte counts (as the fake file system counts them: a line is its text
// and its CR LF) after which the fault strikes, in increasing order: one
// byte into each line and one byte short of each line's end. A write also
// fails with every line written but no room left for the end mark.
std::vector<long long> faultPoints(std::string_view fileBytes, Fault fault);

// The fault armed to strike after that many bytes.
void arm(FakeFileSystem& files, Fault fault, long long point);
void disarm(FakeFileSystem& files);

// The lines of a file's bytes (CR LF or LF lines, up to the end mark).
std::vector<std::string> fileLines(std::string_view fileBytes);

// The lines of `before` that `after` no longer holds at the same place:
// what a failed read or write lost.
long long linesLost(std::string_view before, std::string_view after);

}  // namespace quil::test
