#pragma once

#include <string_view>

// Writes `sentence` to standard error as one line of its own, after the
// program's name, as every line the game writes there begins.
void error_line(std::string_view sentence);
