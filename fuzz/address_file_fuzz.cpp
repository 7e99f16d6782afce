// An address file (or QUIL7: the same 15 lines a record) loaded into the
// record table as the main program loads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "common/address_file.h"
#include "common/failure.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quil::FileSystem& files =
      quil::fuzz::folderHolding("CLIENTS.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  const auto table = std::make_unique<quil::RecordTable>();
  try {
    const quil::RecordReading reading =
        quil::RecordFileReader(files, "CLIENTS.DAT").readInto(*table, 1, quil::RecordTable::kCapacity);
    if (reading.recordsRead > quil::RecordTable::kCapacity) std::abort();
    // And whole, as the tools read it.
    const quil::AllRecords all = quil::RecordFileReader(files, "CLIENTS.DAT").readAll();
    if (all.linesAfterLastRecord >= quil::kRecordFields) std::abort();
  } catch (const quil::Failure&) {
    // A failure the program reports in its error box.
  }
  return 0;
}
