# The real Unix terminal: the sources of the platform library, their tests,
# and the probe program that the end-to-end test runs inside tmux.

set(QUIL_TERMINAL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_hand_over.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tty_terminal.cpp)

set(QUIL_TERMINAL_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/key_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminal_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminal_hand_over_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminal_signals_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminfo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminal_e2e_test.cpp)

set(QUIL_TERMINAL_PROBE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/terminal_probe.cpp)

# Only the terminfo library of ncurses is used (setupterm, tigetstr, tigetnum).
find_library(QUIL_TINFO_LIBRARY NAMES tinfo tinfow)
if(QUIL_TINFO_LIBRARY)
  set(QUIL_TERMINAL_LIBRARIES ${QUIL_TINFO_LIBRARY})
else()
  set(CURSES_NEED_NCURSES TRUE)
  find_package(Curses REQUIRED)
  set(QUIL_TERMINAL_LIBRARIES ${CURSES_LIBRARIES})
endif()

# The probe links the real library that the including file defines
# (quil_real); the end-to-end test looks for it next to its own executable.
if(BUILD_TESTING)
  add_executable(terminal_probe ${QUIL_TERMINAL_PROBE_SOURCES})
  target_link_libraries(terminal_probe PRIVATE quil_real)
endif()
