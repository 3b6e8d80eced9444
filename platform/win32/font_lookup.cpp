#include "font_lookup.h"

#include <windows.h>

#include "module_directory.h"
#include "wide_text.h"

namespace {
constexpr const char* font_file_name = "ipag.ttf";
}

// The font ships beside the executable, so nothing depends on the fonts the
// machine happens to have.
std::string find_font_file(std::string& problem) {
  const std::string directory = module_directory();
  const std::string path = directory + "\\" + font_file_name;
  const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    problem = std::string("the font file ") + font_file_name + " is missing from " + directory;
    return {};
  }
  return path;
}

std::string font_remedy() {
  return std::string("Put ") + font_file_name +
         " back beside marutawari.exe: unzip the whole download again, or reinstall the game.";
}
