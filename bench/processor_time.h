#pragma once
// The processor time a process has used so far, user and system together,
// as the kernel counts it in /proc/PID/stat, and how often it woke: what the
// idle benchmarks divide by the wall time.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// The process that runs the programs: the one started on a terminal is the
// guardian, which forks them and sleeps in wait until they end; its only
// child then runs each program of the chain in turn. The process itself
// when it has no child (it runs without a guardian).
inline pid_t programProcess(pid_t started) {
  std::ifstream children("/proc/" + std::to_string(started) + "/task/" + std::to_string(started) +
                         "/children");
  pid_t child = 0;
  if (children >> child && child > 0) return child;
  return started;
}

// How often the process went to sleep and was woken again so far: its
// voluntary context switches.
inline long wakeUps(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return 0;
}

inline double processorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stol(field);
    if (index == 15) break;
  }
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}
