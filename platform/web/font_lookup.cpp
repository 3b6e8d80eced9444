#include "font_lookup.h"

#include "page_bridge.h"

namespace {
// The page serves the face beside itself; it is copied into the program's
// own file system, where FreeType opens it like any file.
constexpr const char* served_name = "ipag.ttf";
constexpr const char* local_path = "/ipag.ttf";
}  // namespace

std::string find_font_file(std::string& problem) {
  const std::string url = page_bridge::directory() + "/" + served_name;
  const int status = page_bridge::fetch_into_file(url, local_path);
  if (status == 0) return local_path;
  problem = std::string("the font file ") + served_name +
            " could not be fetched from the web server (" +
            (status < 0 ? std::string("no answer") : "HTTP status " + std::to_string(status)) + ")";
  return "";
}

std::string font_remedy() {
  return std::string("Put ") + served_name +
         " (from the Debian package fonts-ipafont-gothic) beside index.html on the web server.";
}
