/*
 * Moves a fake time on and keeps what is printed or sent, throwing Failure where a code is set.
 * Printed bytes gather in current until close() moves them to printed; output runs on across jobs.
 */
#include "common/harness/fake_devices.h"

#include <utility>

#include "common/failure.h"

namespace quil::test {

using namespace std::chrono;

FakeClock::FakeClock() { set(2026, 12, 20); }

void FakeClock::set(int year, int month, int day, int hour, int minute, int second) {
  // A day past the month's end rolls over: 30 February 2026 becomes 2 March.
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  now_ = time_point_cast<milliseconds>(days + hours{hour} + minutes{minute} + seconds{second});
}

LocalTime FakeClock::now() { return LocalTime{now_.time_since_epoch()}; }

void FakeClock::sleep(milliseconds duration) {
  slept_ += duration;
  now_ += duration;
}

void FakeClock::advance(milliseconds duration) { now_ += duration; }

void CapturePrinter::send(std::string_view bytes) {
  aboutToWait();
  // Emptied before it runs, so an action that itself prints does not start itself again.
  if (auto action = std::exchange(whilePrinting, nullptr)) action();
  // With sendsBeforeFailure at 2, two sends pass and the third throws, its bytes kept nowhere.
  if (failure) {
    if (sendsBeforeFailure > 0)
      --sendsBeforeFailure;
    else
      throw Failure(*failure);
  }
  if (current.bytes.empty() && shownScreen) current.shownAtStart = shownScreen();
  current.bytes.append(bytes);
  output.append(bytes);
}

void CapturePrinter::close() {
  aboutToWait();
  if (shownScreen) current.shownAtEnd = shownScreen();
  if (auto action = std::exchange(whilePrinting, nullptr)) action();
  ++jobs;
  printed.push_back(std::exchange(current, Job{}));
  // The job is already in printed when this throws, and the code is used up.
  if (const auto code = std::exchange(closeFailure, std::nullopt)) throw Failure(*code);
}

void CaptureSerial::open(std::string_view text) {
  // A refused open leaves settings and isOpen as they were.
  if (openFailure) throw Failure(*openFailure);
  settings = text;
  isOpen = true;
}

void CaptureSerial::send(std::string_view bytes) {
  aboutToWait();
  if (!isOpen) throw Failure(failure::kBadFileNumber);
  if (sendFailure) throw Failure(*sendFailure);
  output.append(bytes);
}

}  // namespace quil::test
