// Robustness figures: a read error and a full disk at every line of the
// files the programs keep (an address file, the reminders, the letterhead
// and a saved letter), through the faulty file system of the tests. It
// prints what was tried and what was lost; anything but 0 lost is a fault.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/reminder_file.h"
#include "common/address_file.h"
#include "common/failure.h"
#include "common/harness/fault_matrix.h"
#include "common/harness/scratch_folder.h"
#include "common/letterhead.h"
#include "main/printing/letter_file.h"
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
    files.open(1, "CLIENTS.DAT", FileSystem::Mode::Output);
    for (std::size_t i = 0; i < count; ++i) writeRecord(files, 1, (*records)[i]);
    files.close(1);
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
            files.open(1, "CLIENTS.DAT", FileSystem::Mode::Input);
            readRecords(files, 1, *table, 1, RecordTable::kPositions - 1);
            files.close(1);
          },
          [writeAll](FileSystem& files) { writeAll(files, 5); }};
}

Subject reminders() {
  ReminderTable changed;
  changed.set(1, 15, 1, "DENTIST");
  changed.set(1, 15, 2, "LUNCH, \"BOB\"");
  changed.set(6, 1, 1, "HOLIDAY");
  changed.set(12, 31, 1, "PARTY");
  return {std::string(kReminderFile), crLfFile({"1,15,1,\"OLD ONE\"", "2,1,1,\"OLD TWO\""}),
          [](FileSystem& files) { readReminderFile(files); },
          [changed](FileSystem& files) { writeReminderFile(files, changed); }};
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
          [lines](FileSystem& files) { writeLetterFile(files, 1, "LETTER.LTR", lines); }};
}

void print(const char* file, const char* fault, const Figures& f) {
  std::printf("%-12s %-10s %6lld %10lld %7lld %6lld %11lld %11lld %11lld\n", file, fault, f.lines,
              f.positions, f.faults, f.runs, f.linesLost, f.filesLeft, f.memoryLost);
}

}  // namespace
}  // namespace quil::test

int main() {
  using namespace quil::test;
  const Subject subjects[] = {addressFile(), reminders(), letterhead(), letter()};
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
  return total.lost() == 0 && total.faults == total.runs ? 0 : 1;
}
