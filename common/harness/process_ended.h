#pragma once
// Whether a process the test did not start itself has ended: gone, or a
// zombie that its parent has yet to reap.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace quil::test {

inline bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto state = line.find(") ");
  return state != std::string::npos && line.compare(state + 2, 1, "Z") == 0;
}

}  // namespace quil::test
