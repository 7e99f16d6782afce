#include <ctime>
#include <filesystem>
#include <iostream>

#include "common/real/real_devices.h"
#include "data/data_program.h"

int main(int argc, char** argv) {
  quil::RealFolderLock lock;
  std::error_code error;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  quil::data::DataContext context{
      std::filesystem::current_path(error), lock, std::cin, std::cout, std::cerr, local.tm_year + 1900, now};
  return quil::data::runDataProgram({argv + 1, argv + argc}, context);
}
