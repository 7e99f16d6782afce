#include "bug_report_box.h"

#include "numbers.h"

namespace quil {

void drawBugReportBox(Platform& platform, std::string_view moduleLine, const Failure& failure) {
  Screen& s = platform.screen;
  const std::string colons(51, ':');
  s.locate(11, 20);
  s.write(colons);
  s.locate(12, 20);
  s.write("::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::");
  s.locate(13, 20);
  s.write("::::: ERROR " + screenNumber(failure.code()) + " HAS OCCURRED AT LINE " + screenNumber(failure.location()) +
          "::::::");
  s.locate(14, 20);
  s.write(moduleLine);
  s.locate(15, 20);
  s.write("::::: PRESS ANY KEY TO CONTINUE           :::::::::");
  s.locate(16, 20);
  s.write(colons);
}

}  // namespace quil
