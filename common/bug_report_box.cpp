/*
 * Draws the six-row failure box over whatever the screen shows, with the failure's code and
 * location; waiting for the key is left to the caller.
 */
#include "common/bug_report_box.h"

#include "common/numbers.h"

namespace quil {

void drawBugReportBox(Platform& platform, std::string_view moduleLine, const Failure& failure) {
  Screen& s = platform.screen;
  const std::string colons(51, ':');
  s.writeAt(11, 20, colons);
  s.writeAt(12, 20, "::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::");
  // This row's length varies with the digits of both numbers.
  s.writeAt(13, 20,
            "::::: ERROR " + screenNumber(failure.code()) + " HAS OCCURRED AT LINE " +
                screenNumber(failure.location()) + "::::::");
  s.writeAt(14, 20, moduleLine);
  s.writeAt(15, 20, "::::: PRESS ANY KEY TO CONTINUE           :::::::::");
  s.writeAt(16, 20, colons);
}

}  // namespace quil
