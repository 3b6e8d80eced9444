#pragma once

#include <string_view>

// Decodes the next code point of `text` at `pos` and advances `pos`. A
// malformed byte decodes as U+FFFD, so bad text still draws something.
char32_t next_code_point(std::string_view text, std::size_t& pos);
