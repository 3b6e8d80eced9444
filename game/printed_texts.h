#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "texts.h"

// Every text the game can print, with the size and weight it is printed in.
// The game carries the glyphs of these alone, drawn when it is built; a text
// whose face lacks a character fails the build, and a test plays every screen
// to keep this list complete.
struct PrintedText {
  std::string_view text;
  std::uint8_t points;
  bool bold;
};

inline constexpr std::array printed_texts = {
    PrintedText{texts::series, 9, false},        PrintedText{texts::game_title, 18, true},
    PrintedText{texts::start_work, 9, false},    PrintedText{texts::end_work, 9, false},
    PrintedText{texts::legend_label, 9, false},  PrintedText{texts::cannot_move, 9, true},
    PrintedText{texts::yen, 9, false},           PrintedText{texts::digits, 9, false},
    PrintedText{texts::gauge_frame, 9, false},   PrintedText{texts::hit_word, 24, true},
    PrintedText{texts::miss_word, 24, true},     PrintedText{texts::felled, 18, true},
    PrintedText{texts::assessment, 9, false},    PrintedText{texts::base_amount, 9, false},
    PrintedText{texts::technique_fee, 9, false}, PrintedText{texts::scars, 9, false},
    PrintedText{texts::misses, 9, false},        PrintedText{texts::rule, 9, false},
    PrintedText{texts::total, 9, false},         PrintedText{texts::new_legend, 9, false},
    PrintedText{texts::please_click, 9, false},
};
