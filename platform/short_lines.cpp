#include "short_lines.h"

namespace {

// The next unit that is not broken: a word, or a phrase in parentheses (such
// as a command to type), whichever is longer.
std::string_view next_unit(std::string_view text, std::size_t at) {
  std::size_t end = text.find(' ', at);
  if (text[at] == '(') {
    const std::size_t close = text.find(')', at);
    if (close != std::string_view::npos) end = text.find(' ', close);
  }
  return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

}  // namespace

std::string in_short_lines(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line = 0;  // characters on the current line
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::string_view unit = next_unit(text, at);
    if (line > 0 && line + 1 + unit.size() > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += unit;
    line += unit.size();
    at += unit.size();
  }
  return out;
}
