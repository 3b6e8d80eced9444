#include "error_line.h"

#include <cstdio>
#include <string>

void error_line(std::string_view sentence) {
  // One write, so that lines from two threads do not interleave.
  const std::string line = "marutawari: " + std::string(sentence) + "\n";
  std::fputs(line.c_str(), stderr);
  // Standard error may be buffered where it is redirected (Windows).
  std::fflush(stderr);
}
