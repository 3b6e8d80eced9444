#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` with its spaces turned into line breaks wherever a line would grow
// past `width` characters, so a message box stays narrow enough for a small
// screen. A phrase in parentheses stays whole; a word or phrase longer than
// `width` keeps a line of its own.
std::string in_short_lines(std::string_view text, std::size_t width);
