// Robustness figures, through the faulty file system of the tests. First a
// read error and a full disk at every line of the files the programs keep
// (an address file, the letterhead and a saved letter), at the code that
// reads and writes them. Then the programs themselves, driven by keys
// across their chains, in the ways work has been lost: a full disk while
// the reminders or the records are filed, a folder that reports a file
// missing for a moment, a typo at filing's new name, a recovery copy the
// disk refuses. What the user typed counts as lost when, at the end, it is
// in no file and was not kept in memory to be filed again. It prints what
// was tried and what was lost; anything but 0 lost is a fault.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/scripted_run.h"
#include "calendar/calendar.h"
#include "common/address_file.h"
#include "common/failure.h"
#include "common/harness/fault_matrix.h"
#include "common/harness/scratch_folder.h"
#include "common/letterhead.h"
#include "main/main_program.h"
#include "office/letter_file.h"
#include "office/reminder_file.h"
#include "writer/letter_file.h"

namespace quil::test {
namespace {

// One file and the program code that reads and writes it. `prepare` runs
// before the fault is armed and sets up what the program holds in memory;
// `memoryLost` tells afterwards how many of its values changed.
struct Subject {
  std::string file;
  std::string oldBytes;
  std::function<void(FileSystem&)> read;
  std::function<void(FileSystem&)> write;
  std::function<void(FileSystem&, Fault)> prepare = [](FileSystem&, Fault) {};
  std::function<long long()> memoryLost = [] { return 0LL; };
};

struct Figures {
  long long lines = 0;
  long long positions = 0;
  long long faults = 0;
  long long runs = 0;
  long long linesLost = 0;
  long long filesLeft = 0;
  long long memoryLost = 0;
  long long lost() const { return linesLost + filesLeft + memoryLost; }
  void add(const Figures& f) {
    lines += f.lines;
    positions += f.positions;
    faults += f.faults;
    runs += f.runs;
    linesLost += f.linesLost;
    filesLeft += f.filesLeft;
    memoryLost += f.memoryLost;
  }
};

// What a write with room puts on disk: the bytes whose lines the write
// faults strike.
std::string writtenWithRoom(const Subject& subject) {
  const ScratchFolder folder("robustness");
  folder.put(subject.file, subject.oldBytes);
  FakeFileSystem files(folder.path());
  subject.prepare(files, Fault::Write);
  subject.write(files);
  return folder.get(subject.file);
}

Figures runMatrix(const Subject& subject, Fault fault) {
  const std::string target = fault == Fault::Read ? subject.oldBytes : writtenWithRoom(subject);
  const std::vector<long long> points = faultPoints(target, fault);
  Figures figures;
  figures.lines = static_cast<long long>(fileLines(target).size());
  figures.positions = static_cast<long long>(points.size());
  for (const long long point : points) {
    const ScratchFolder folder("robustness");
    folder.put(subject.file, subject.oldBytes);
    {
      FakeFileSystem files(folder.path());
      subject.prepare(files, fault);
      arm(files, fault, point);
      ++figures.runs;
      const int code =
          failureCodeOf([&] { fault == Fault::Read ? subject.read(files) : subject.write(files); });
      if (code == (fault == Fault::Read ? failure::kDiskMediaError : failure::kDiskFull)) ++figures.faults;
      disarm(files);
      // As every program's error handler does before it goes on.
      failureCodeOf([&] { files.closeAll(); });
      figures.memoryLost += subject.memoryLost();
    }
    figures.linesLost += linesLost(subject.oldBytes, folder.get(subject.file));
    figures.filesLeft += static_cast<long long>(folder.entries().size()) - 1;
  }
  return figures;
}

std::string crLfFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + kEndMark;
}

Subject addressFile() {
  auto records = std::make_shared<std::vector<Record>>();
  for (int i = 1; i <= 5; ++i) {
    Record r;
    r[field::kNumber] = std::to_string(i);
    r[field::kFirstName] = "First" + std::to_string(i);
    r[field::kLastName] = "Last" + std::to_string(i);
    r[field::kCompany] = "Company, Inc.";
    r[field::kNotes] = "notes, with a comma";
    records->push_back(r);
  }
  const auto writeAll = [records](FileSystem& files, std::size_t count) {
    FileWriter file = files.openToWrite("CLIENTS.DAT");
    for (std::size_t i = 0; i < count; ++i) writeRecord(file, (*records)[i]);
    file.close();
  };
  const std::string old = [&] {
    const ScratchFolder folder("robustness");
    FakeFileSystem files(folder.path());
    writeAll(files, 3);
    return folder.get("CLIENTS.DAT");
  }();
  return {"CLIENTS.DAT", old,
          [](FileSystem& files) {
            const auto table = std::make_unique<RecordTable>();
            RecordFileReader(files, "CLIENTS.DAT").readInto(*table, 1, RecordTable::kPositions - 1);
          },
          [writeAll](FileSystem& files) { writeAll(files, 5); }};
}

Subject letterhead() {
  const Letterhead old{"Y", "Quil Office Services", "100 Main Street", "Springfield, IL 62701",
                       "(217) 555-0100"};
  const Letterhead other{"n", "Somebody Else", "2 Other Road", "Elsewhere, OH 44444", "555-0199"};
  // The copy the main program holds: read before a replace, empty before
  // the first get.
  auto copy = std::make_shared<LetterheadCopy>();
  auto before = std::make_shared<Letterhead>();
  Subject s{kLetterheadFileName,
            crLfFile({old.dotMatrixKey, old.companyName, old.streetAddress, old.cityStateZip, old.telephone}),
            [copy](FileSystem& files) { copy->get(files); },
            [copy, other](FileSystem& files) { copy->replace(files, other); }};
  s.prepare = [copy, before](FileSystem& files, Fault fault) {
    *copy = LetterheadCopy();
    if (fault == Fault::Write) copy->get(files);
    *before = copy->values();
  };
  s.memoryLost = [copy, before] { return copy->values() == *before ? 0LL : 1LL; };
  return s;
}

Subject letter() {
  const std::vector<std::string> lines = {"Dear Sir:", "", "Your order of the 5th,", "\f", "Yours"};
  return {"LETTER.LTR", crLfFile({"Old letter", "with, two lines"}),
          [](FileSystem& files) {
            LetterFileReader reader(files, "LETTER.LTR");
            while (!reader.atEnd()) reader.readLine();
          },
          [lines](FileSystem& files) { writeLetterFile(files, "LETTER.LTR", lines); }};
}

// ---- The programs, across their chains ----

// One way of losing work, tried at every point a fault can strike (or once,
// for a fault that has no points): `lost` runs the programs with the fault
// armed at that point and tells how many of the things typed are lost.
struct Scenario {
  std::string name;
  std::string fault;
  std::vector<long long> points;  // none: the fault is tried once
  std::function<long long(long long point, bool& struck)> lost;
};

struct ScenarioFigures {
  long long positions = 0;
  long long runs = 0;
  long long faults = 0;
  long long lost = 0;
};

ScenarioFigures runScenario(const Scenario& scenario) {
  ScenarioFigures figures;
  std::vector<long long> points = scenario.points;
  figures.positions = static_cast<long long>(points.size());
  if (points.empty()) points.push_back(0);
  for (const long long point : points) {
    bool struck = false;
    figures.lost += scenario.lost(point, struck);
    ++figures.runs;
    if (struck) ++figures.faults;
  }
  return figures;
}

const KeyEvent kEnter = KeyEvent::character(13);
const KeyEvent kEsc = KeyEvent::character(27);

// The lines of `expected` that the file's lines do not hold anywhere.
long long missingLines(const std::vector<std::string>& expected, std::string_view fileBytes) {
  const std::vector<std::string> lines = fileLines(fileBytes);
  long long missing = 0;
  for (const std::string& line : expected)
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) ++missing;
  return missing;
}

// The calendar as the main program starts it.
void startCalendar(ScriptedRun& run) {
  run.add("QUIL8", runCalendar);
  run.platform.block.topBorder = "x";
  run.clock.set(1985, 1, 15);
}

const std::vector<std::string> kOldReminders = {"1,15,1,\"OLD ONE\"", "2,1,1,\"OLD TWO\""};
// Typed on the 15th and the 16th of January 1985 (Caps Lock is on).
const std::vector<std::string> kTypedReminders = {"1,15,2,\"DENTIST\"", "1,16,1,\"LUNCH, BOB\""};

void typeReminders(ScriptedRun& run) {
  run.type("dentist");
  run.press(kEnter);
  run.press(KeyEvent::extended(key::kRight));
  run.type("lunch, bob");
  run.press(kEnter);
}

// What the calendar files with room on the disk.
std::string remindersFiled() {
  const ScratchFolder folder("robustness");
  folder.put(std::string(kReminderFileName), crLfFile(kOldReminders));
  ScriptedRun run(folder.path());
  startCalendar(run);
  typeReminders(run);
  run.press(kEsc);
  run.run("QUIL8");
  return folder.get(std::string(kReminderFileName));
}

// A full disk at Esc: the box, a key, and then Esc again with room. The
// reminders typed are lost when they never reach the file: the calendar
// went on to the main program without them.
Scenario remindersAtEsc() {
  Scenario s{std::string(kReminderFileName) + " at Esc",
             "disk full",
             faultPoints(remindersFiled(), Fault::Write),
             {}};
  s.lost = [](long long point, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put(std::string(kReminderFileName), crLfFile(kOldReminders));
    ScriptedRun run(folder.path());
    startCalendar(run);
    typeReminders(run);
    run.press(kEsc, [&] { arm(run.files, Fault::Write, point); });
    run.type("x",
             [&] { struck = run.files.lastFault() && run.files.lastFault()->code() == failure::kDiskFull; });
    run.press(kEsc, [&] { disarm(run.files); });
    run.run("QUIL8");
    const std::string filed = folder.get(std::string(kReminderFileName));
    return missingLines(kOldReminders, filed) + missingLines(kTypedReminders, filed) +
           static_cast<long long>(folder.entries().size()) - 1;
  };
  return s;
}

// A read error while the calendar reads its reminders at start: nothing was
// typed yet; the file must stay whole.
Scenario remindersAtStart() {
  const std::string old = crLfFile(kOldReminders);
  Scenario s{std::string(kReminderFileName) + " at start", "read error", faultPoints(old, Fault::Read), {}};
  s.lost = [old](long long point, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put(std::string(kReminderFileName), old);
    ScriptedRun run(folder.path());
    startCalendar(run);
    arm(run.files, Fault::Read, point);
    run.type("x", [&] { struck = run.files.lastFault().has_value(); });
    run.run("QUIL8");
    return linesLost(old, folder.get(std::string(kReminderFileName)));
  };
  return s;
}

std::string numberedRecords(int count, const std::string& prefix) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    Record r;
    r.number = std::to_string(i);
    r.firstName = prefix + "First" + std::to_string(i);
    r.lastName = prefix + "Last" + std::to_string(i);
    for (const Field f : kFileOrder) bytes += r[f] + "\r\n";
  }
  return bytes + kEndMark;
}

// The last names the records of an address file's bytes hold.
std::vector<std::string> lastNames(std::string_view bytes) {
  const std::vector<std::string> lines = fileLines(bytes);
  std::vector<std::string> names;
  for (std::size_t line = 3; line < lines.size(); line += kRecordFields) names.push_back(lines[line]);
  return names;
}

long long missingNames(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
  long long missing = 0;
  for (const std::string& name : expected)
    if (std::find(found.begin(), found.end(), name) == found.end()) ++missing;
  return missing;
}

// One record typed at the entry form: its last name, the rest empty.
void enterRecord(ScriptedRun& run, const std::string& lastName) {
  run.type("1");
  run.press(kEnter);  // first name
  run.type(lastName);
  for (int field = 2; field <= 14; ++field) run.press(kEnter);
  run.type("yc");
}

void openFile(ScriptedRun& run, const std::string& name, std::function<void()> beforeEnter = {}) {
  run.add("QUIL11", runMainProgram);
  run.type(name);
  run.press(kEnter, std::move(beforeEnter));
}

// What filing CLIENTS with the record typed writes with room.
std::string recordsFiled() {
  const ScratchFolder folder("robustness");
  folder.put("CLIENTS.DAT", numberedRecords(3, ""));
  ScriptedRun run(folder.path());
  openFile(run, "CLIENTS");
  enterRecord(run, "Typed");
  run.type("En");
  run.run("QUIL11");
  return folder.get("CLIENTS.DAT");
}

// A full disk at filing (E): the box, a key, then E again with room. The
// records, those of the file and the one typed, must all reach the file.
Scenario recordsAtFiling() {
  Scenario s{"CLIENTS.DAT at E", "disk full", faultPoints(recordsFiled(), Fault::Write), {}};
  s.lost = [](long long point, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put("CLIENTS.DAT", numberedRecords(3, ""));
    ScriptedRun run(folder.path());
    openFile(run, "CLIENTS");
    enterRecord(run, "Typed");
    run.type("E");
    run.type("n", [&] { arm(run.files, Fault::Write, point); });
    run.type(" ",
             [&] { struck = run.files.lastFault() && run.files.lastFault()->code() == failure::kDiskFull; });
    run.type("E", [&] { disarm(run.files); });
    run.type("n");
    run.run("QUIL11");
    return missingNames({"Last1", "Last2", "Last3", "Typed"}, lastNames(folder.get("CLIENTS.DAT")));
  };
  return s;
}

// The folder says the file is not there, once (automounted, syncing): the
// new-file question is answered Y, a record typed and filed. The file's
// own records must survive it.
Scenario fileMissingForAMoment() {
  Scenario s{"BIG.DAT at loading", "not found once", {}, {}};
  s.lost = [](long long, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put("BIG.DAT", numberedRecords(5, "Big"));
    ScriptedRun run(folder.path());
    openFile(run, "BIG", [&] {
      run.files.faults().nextOpenFails = failure::kFileNotFound;
      struck = true;
    });
    run.type("y");
    enterRecord(run, "Typed");
    run.type("En");
    run.run("QUIL11");
    const auto names = lastNames(folder.get("BIG.DAT"));
    return missingNames({"BigLast1", "BigLast2", "BigLast3", "BigLast4", "BigLast5", "Typed"}, names);
  };
  return s;
}

// A typo at filing's new name names another address file: a user who is
// asked answers N and types the name meant. The other file must keep its
// records, and the records in use reach the name meant.
Scenario typoAtTheNewName() {
  Scenario s{"BIG.DAT at N, Y", "a typo", {}, {}};
  s.lost = [](long long, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put("BIG.DAT", numberedRecords(5, "Big"));
    folder.put("CLIENTS.DAT", numberedRecords(3, ""));
    ScriptedRun run(folder.path());
    openFile(run, "CLIENTS");
    run.type("NY");
    run.type("BIG", [&] { struck = true; });
    run.press(kEnter);
    run.type("nCOPY");
    run.press(kEnter);
    run.type("DOS");
    run.press(kEnter);
    run.run("QUIL11");
    return missingNames({"BigLast1", "BigLast2", "BigLast3", "BigLast4", "BigLast5"},
                        lastNames(folder.get("BIG.DAT"))) +
           missingNames({"Last1", "Last2", "Last3"}, lastNames(folder.get("COPY.DAT")));
  };
  return s;
}

// The disk fills up at a filing and stays full; a record typed after it
// cannot reach the recovery copy. Then the terminal closes. The record is
// lost unless the user was told the copy no longer keeps it (and could
// have made room and filed).
Scenario copyOnAFullDisk() {
  Scenario s{".quil-recovery after E", "disk full", {}, {}};
  s.lost = [](long long, bool& struck) {
    const ScratchFolder folder("robustness");
    folder.put("CLIENTS.DAT", numberedRecords(3, ""));
    ScriptedRun run(folder.path());
    bool told = false;
    run.terminal.watch = [&](const Screen& screen) {
      told = told || screen.dump().find("NO LONGER KEPT FOR RECOVERY") != std::string::npos;
    };
    openFile(run, "CLIENTS");
    run.type("E");
    run.type("n", [&] { run.files.faults().diskBytesLeft = 0; });
    run.type(" ", [&] { struck = run.files.lastFault().has_value(); });
    enterRecord(run, "Typed");
    run.run("QUIL11");
    if (told) return 0LL;
    const auto kept = run.platform.recovery.read();
    const bool inCopy = kept && [&] {
      for (int position = 1; position <= static_cast<int>(kept->recordCount); ++position)
        if ((*kept->table)[position].lastName == "Typed") return true;
      return false;
    }();
    const auto inFile = lastNames(folder.get("CLIENTS.DAT"));
    return inCopy || std::find(inFile.begin(), inFile.end(), "Typed") != inFile.end() ? 0LL : 1LL;
  };
  return s;
}

void printScenario(const Scenario& scenario, const ScenarioFigures& f) {
  std::printf("%-24s %-15s %10lld %7lld %6lld %6lld\n", scenario.name.c_str(), scenario.fault.c_str(),
              f.positions, f.faults, f.runs, f.lost);
}

void print(const char* file, const char* fault, const Figures& f) {
  std::printf("%-12s %-10s %6lld %10lld %7lld %6lld %11lld %11lld %11lld\n", file, fault, f.lines,
              f.positions, f.faults, f.runs, f.linesLost, f.filesLeft, f.memoryLost);
}

}  // namespace
}  // namespace quil::test

int main() {
  using namespace quil::test;
  const Subject subjects[] = {addressFile(), letterhead(), letter()};
  std::printf("A fault at every line of each file: what was tried and what was lost (expected 0).\n\n");
  std::printf("%-12s %-10s %6s %10s %7s %6s %11s %11s %11s\n", "file", "fault", "lines", "positions",
              "faults", "runs", "lines lost", "files left", "memory lost");
  Figures total;
  int files = 0;
  for (const Subject& subject : subjects) {
    ++files;
    for (const Fault fault : {Fault::Read, Fault::Write}) {
      const Figures figures = runMatrix(subject, fault);
      print(subject.file.c_str(), faultName(fault), figures);
      total.add(figures);
    }
  }
  std::printf("\n%d files, %lld positions tried, %lld faults injected in %lld runs: %lld lost.\n", files,
              total.positions, total.faults, total.runs, total.lost());

  std::printf(
      "\nThe programs, driven by keys across their chains: what was typed or kept and is lost "
      "(expected 0).\n\n");
  std::printf("%-24s %-15s %10s %7s %6s %6s\n", "case", "fault", "positions", "faults", "runs", "lost");
  const Scenario scenarios[] = {remindersAtStart(),      remindersAtEsc(),   recordsAtFiling(),
                                fileMissingForAMoment(), typoAtTheNewName(), copyOnAFullDisk()};
  ScenarioFigures programs;
  for (const Scenario& scenario : scenarios) {
    const ScenarioFigures figures = runScenario(scenario);
    printScenario(scenario, figures);
    programs.positions += figures.positions;
    programs.runs += figures.runs;
    programs.faults += figures.faults;
    programs.lost += figures.lost;
  }
  std::printf("\n%zu cases, %lld runs with %lld faults: %lld lost.\n", std::size(scenarios), programs.runs,
              programs.faults, programs.lost);
  const bool clean = total.lost() == 0 && total.faults == total.runs && programs.lost == 0 &&
                     programs.faults == programs.runs;
  return clean ? 0 : 1;
}
