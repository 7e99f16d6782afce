# Groups the sources that scripts/tidy checks by their folder and compile
# command (one library's sources share one), so that clang-tidy parses the standard
# headers once per group instead of once per file: nearly all of its time
# goes to walking those headers.
#
#   cmake -DBUILD=<build folder> -DSOURCES=<file of paths> -DOUT=<folder> -P tidy_groups.cmake
#
# Writes, in OUT, compile_commands.json with one command per group of two
# or more files, for a source that scripts/tidy writes to include them in
# turn, and groups.txt: a line per group, that source's name (or the file
# itself, alone) and then its members, separated by blanks.

cmake_minimum_required(VERSION 3.20)

file(READ ${BUILD}/compile_commands.json commands)
file(STRINGS ${SOURCES} wanted)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(keys)
foreach(index RANGE ${last})
  string(JSON path GET "${commands}" ${index} file)
  if(NOT path IN_LIST wanted)
    continue()
  endif()
  string(JSON command GET "${commands}" ${index} command)
  # The flags alone: the object and the source differ from file to file. A
  # folder's files are a group of their own, since a folder is about one
  # thing and two are less likely to clash in one source.
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" "" flags "${command}")
  get_filename_component(folder "${path}" DIRECTORY)
  string(SHA1 key "${folder} ${flags}")
  if(NOT key IN_LIST keys)
    list(APPEND keys ${key})
    string(JSON entry_${key} GET "${commands}" ${index})
    set(first_${key} ${path})
    set(members_${key})
  endif()
  list(APPEND members_${key} ${path})
endforeach()

set(entries)
set(lines)
set(number 0)
foreach(key IN LISTS keys)
  list(LENGTH members_${key} size)
  if(size EQUAL 1)
    # Alone, the file is checked as it is, with its own command.
    list(APPEND lines "${members_${key}} ${members_${key}}")
    continue()
  endif()
  math(EXPR number "${number} + 1")
  set(group ${OUT}/group${number}.cpp)
  string(REPLACE "${first_${key}}" "${group}" entry "${entry_${key}}")
  list(APPEND entries "${entry}")
  list(JOIN members_${key} " " members)
  list(APPEND lines "${group} ${members}")
endforeach()

list(JOIN entries ",\n" body)
file(WRITE ${OUT}/compile_commands.json "[\n${body}\n]\n")
list(JOIN lines "\n" body)
file(WRITE ${OUT}/groups.txt "${body}\n")
