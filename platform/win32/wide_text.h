#pragma once

#include <string>
#include <string_view>

// The game speaks UTF-8; Windows' file and window APIs take UTF-16. These
// convert at that boundary. Malformed input becomes U+FFFD, never an error.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);
