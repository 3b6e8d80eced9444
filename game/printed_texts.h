#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "texts.h"

// Every text the game can print, with the size and weight it is printed in:
// the game prints each by its entry here. It carries the glyphs of these
// alone, drawn when it is built; a text whose face lacks a character fails the
// build, and a test plays every screen to keep this list complete.
struct PrintedText {
  std::string_view text;
  std::uint8_t points;
  bool bold;
};

namespace printed {
inline constexpr PrintedText series{texts::series, 9, false};
inline constexpr PrintedText game_title{texts::game_title, 18, true};
inline constexpr PrintedText start_work{texts::start_work, 9, false};
inline constexpr PrintedText end_work{texts::end_work, 9, false};
inline constexpr PrintedText legend_label{texts::legend_label, 9, false};
inline constexpr PrintedText cannot_move{texts::cannot_move, 9, true};
inline constexpr PrintedText yen{texts::yen, 9, false};
inline constexpr PrintedText digits{texts::digits, 9, false};
inline constexpr PrintedText gauge_frame{texts::gauge_frame, 9, false};
inline constexpr PrintedText hit_word{texts::hit_word, 24, true};
inline constexpr PrintedText miss_word{texts::miss_word, 24, true};
inline constexpr PrintedText felled{texts::felled, 18, true};
inline constexpr PrintedText assessment{texts::assessment, 9, false};
inline constexpr PrintedText base_amount{texts::base_amount, 9, false};
inline constexpr PrintedText technique_fee{texts::technique_fee, 9, false};
inline constexpr PrintedText scars{texts::scars, 9, false};
inline constexpr PrintedText misses{texts::misses, 9, false};
inline constexpr PrintedText rule{texts::rule, 9, false};
inline constexpr PrintedText total{texts::total, 9, false};
inline constexpr PrintedText new_legend{texts::new_legend, 9, false};
inline constexpr PrintedText please_click{texts::please_click, 9, false};
}  // namespace printed

inline constexpr std::array printed_texts = {
    printed::series,       printed::game_title,  printed::start_work,    printed::end_work,
    printed::legend_label, printed::cannot_move, printed::yen,           printed::digits,
    printed::gauge_frame,  printed::hit_word,    printed::miss_word,     printed::felled,
    printed::assessment,   printed::base_amount, printed::technique_fee, printed::scars,
    printed::misses,       printed::rule,        printed::total,         printed::new_legend,
    printed::please_click,
};
