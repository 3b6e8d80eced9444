#include "font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "font.h"

namespace {

constexpr const char* debian_package = "fonts-ipafont-gothic";
// Where that package puts the face. Opening it directly saves starting
// fontconfig, a fifth of start-up; whatever file is used, the face is checked
// for its family and metrics before the game trusts it.
constexpr const char* debian_file = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

bool regular_file(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A user who points fontconfig at a configuration of their own chooses the
// fonts through it.
bool fontconfig_chosen_by_user() {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

std::string find_font_file(std::string& problem) {
  if (!fontconfig_chosen_by_user() && regular_file(debian_file)) return debian_file;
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
