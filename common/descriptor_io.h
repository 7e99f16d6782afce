#pragma once
// Writing a whole text to a file descriptor, through short writes and
// interrupted ones. Callers decide what a failure means for them.

#include <string_view>

namespace quil {

// False on the first write that fails for another reason than an
// interruption; errno then says why.
bool writeWhole(int fd, std::string_view bytes);

}  // namespace quil
