/*
 * Checks that text is broken at spaces to fit a width, with a parenthesised command kept whole
 * even when it is longer than that.
 */
#include "short_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortLines, BreaksAtSpacesBeforeALineGrowsPastTheWidth) {
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"short", "short"},
      {"one two three", "one two\nthree"},
      {"exactly ten chars", "exactly\nten chars"},
      {"a unbreakableword b", "a\nunbreakableword\nb"},
      {"run (apt install x) now", "run\n(apt install x)\nnow"},
  };
  // With width 10, "exactly ten" would be 11 characters, so the break comes before "ten". A
  // 15-letter word gets a line of its own instead of being cut.
  for (const auto& c : cases) EXPECT_EQ(in_short_lines(c.text, 10), c.lines) << c.text;
}

TEST(ShortLines, TheMissingFontMessageFitsASmallScreen) {
  const std::string message =
      "the font IPAGothic is not installed. Install the Debian package fonts-ipafont-gothic "
      "(sudo apt install fonts-ipafont-gothic).";
  const std::string lines = in_short_lines(message, 48);
  std::size_t longest = 0, start = 0;
  // Running up to and including size() closes the last line too, which has no newline after it.
  for (std::size_t end = 0; end <= lines.size(); ++end) {
    if (end == lines.size() || lines[end] == '\n') {
      longest = std::max(longest, end - start);
      start = end + 1;
    }
  }
  EXPECT_LE(longest, 48u);
  EXPECT_NE(lines.find("sudo apt install fonts-ipafont-gothic"), std::string::npos)
      << "the command stays on one line: " << lines;
}

}  // namespace
