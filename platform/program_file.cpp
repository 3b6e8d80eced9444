/*
 * Appends a slash and the name to the directory, unless that is empty.
 */
#include <string>

#include "platform.h"

std::string program_file(Platform& platform, std::string_view file_name) {
  std::string path = platform.program_directory();
  if (path.empty()) return path;
  path += '/';
  path += file_name;
  return path;
}
