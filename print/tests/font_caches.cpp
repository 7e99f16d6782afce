// Every test process gives the font caches back at its end, so that the
// sanitizer build's leak checker reports only real leaks.

#include <gtest/gtest.h>

#include "print/pdf_document.h"

namespace {

class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override { quil::print::releaseFontCaches(); }
};

const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
