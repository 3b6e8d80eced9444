#include "start_up.h"

#include <cstdlib>
#include <string>

#include "backend.h"
#include "font_lookup.h"
#include "glyph_keeping.h"
#include "glyph_preparation.h"
#include "kept_glyphs.h"

namespace {

// Null, with the reason in `problem`, unless the face keeps the layouts.
// The glyphs an earlier run kept for the same font file are taken instead
// when they draw every screen: a face is checked before its glyphs are kept.
std::unique_ptr<Font> load_font(Started& started, std::string& problem) {
  started.font_path = find_font_file(problem);
  if (started.font_path.empty()) return nullptr;
  if (const auto kept = kept_glyphs_for(started.font_path)) {
    std::unique_ptr<Font> font = decode_glyphs(*kept);
    if (font && holds_every_printed_glyph(*font)) {
      started.glyphs_were_kept = true;
      return font;
    }
  }
  std::unique_ptr<Font> font = Font::open_file(started.font_path, problem);
  if (font) problem = font->layout_problem();
  return problem.empty() ? std::move(font) : nullptr;
}

}  // namespace

bool start_up(const Surface& surface, Started& started) {
  prepare_process();
  end_on_termination_signals();
#ifndef _WIN32
  // The game takes no text input. In the C locale Xlib's input method skips
  // loading its Compose tables, which otherwise cost a quarter of start-up.
  setenv("LC_ALL", "C", 1);
#endif

  // The font comes first, so no window is ever open when it is missing. It is
  // not loaded on a thread beside the window system's start: that may fork a
  // helper, and a child forked while another thread holds a lock can hang.
  std::string problem;
  started.font = load_font(started, problem);
  if (!started.font) {
    report_start_failure(problem + ". " + font_remedy(), true);
    return false;
  }
  std::string error;
  started.platform = open_platform(surface, error);
  if (!started.platform) {
    report_start_failure(error, false);
    return false;
  }
  return true;
}

void finish_start_up(Started& started) {
  started.font->close_face();
  if (!started.glyphs_were_kept) {
    keep_glyphs_for(started.font_path, encode_glyphs(*started.font));
  }
}
