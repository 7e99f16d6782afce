#pragma once
// The process around a program on the real machine: it takes over what a
// chain carried in, runs the program, and hands the shared block to the next
// program by exec.

#include <optional>
#include <string>
#include <string_view>

#include "common/platform.h"

namespace quil {

int runProgram(std::string_view name, const ProgramEntry& entry);

// The carry a chain left for this process, read once and closed; nothing
// when the program was started on its own or the carry is damaged.
std::optional<ChainCarry> takeCarryFromEnvironment();

// Name of the environment variable that tells the next program where its
// carry is.
constexpr const char* kCarryVariable = "QUIL_CARRY_FD";

}  // namespace quil
