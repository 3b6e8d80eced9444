#include "font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

#include "font.h"

namespace {
constexpr const char* debian_package = "fonts-ipafont-gothic";
}  // namespace

std::string find_font_file(std::string& problem) {
  if (!FcInit()) {
    problem = "fontconfig could not be initialised";
    return {};
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Font::family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);

  // fontconfig always offers something; only the family itself will do.
  std::string path;
  if (match) {
    FcChar8* found_family = nullptr;
    FcChar8* file = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found_family) == FcResultMatch; ++i) {
      if (std::strcmp(reinterpret_cast<const char*>(found_family), Font::family) == 0 &&
          FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        break;
      }
    }
    FcPatternDestroy(match);
  }
  // Only the file name was needed; the face is read through FreeType.
  FcFini();
  if (path.empty()) problem = std::string("the font ") + Font::family + " is not installed";
  return path;
}

std::string font_remedy() {
  return std::string("Install the Debian package ") + debian_package + " (sudo apt install " +
         debian_package + ").";
}
