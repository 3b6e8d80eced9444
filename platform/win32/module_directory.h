#pragma once

#include <string>

// The directory of the running executable in UTF-8, without a trailing
// separator, whatever characters its path holds.
std::string module_directory();
