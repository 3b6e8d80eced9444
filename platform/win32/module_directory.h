#pragma once

#include <string>
#include <string_view>

// The directory of the running executable in UTF-8, without a trailing
// separator, whatever characters its path holds; empty when Windows cannot
// say, so that nothing is then read from the working directory.
std::string module_directory();

// The directory part of an executable's full path; empty when it has none.
std::string directory_of(std::wstring_view module_path);
