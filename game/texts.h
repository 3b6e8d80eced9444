/*
 * Keeps the wording of the title, play and result screens in one place, as compile-time constants
 * that both the printing code and the list of printed texts refer to.
 */
#pragma once

#include <string_view>

// Every text the game shows.
namespace texts {
inline constexpr std::string_view series = "ころぽ\r\nランド";
inline constexpr std::string_view game_title = "『ざくろの丸太割』";
inline constexpr std::string_view start_work = "始業:左クリック！";
inline constexpr std::string_view end_work = "終業:右クリック！";
inline constexpr std::string_view legend_label = "伝説の高給取り:";
inline constexpr std::string_view cannot_move = "（注）ウィンドウは、移動できません。";
inline constexpr std::string_view yen = "円";
// The characters std::to_string can give for an amount, listed so that numbers made at run time
// have glyphs too.
inline constexpr std::string_view digits = "0123456789-";

inline constexpr std::string_view gauge_frame = "[>>>>>>>>>>>>>>>>]";
// The frame's marks without the brackets, printed 6 pixels further right to fall on the frame's
// own; the glyph comes with gauge_frame.
inline constexpr std::string_view gauge_marks = ">>>>>>>>>>>>>>>>";
inline constexpr std::string_view gauge_mark = ">";
inline constexpr std::string_view hit_word = "コン！";
inline constexpr std::string_view miss_word = "スカッ";

inline constexpr std::string_view felled = "見事、伐採成功！！";
inline constexpr std::string_view assessment = "[品質評価]";
inline constexpr std::string_view base_amount = "・基本額　:";
inline constexpr std::string_view technique_fee = "・技術料";
inline constexpr std::string_view scars = "傷　　:";
inline constexpr std::string_view misses = "空振り:";
inline constexpr std::string_view rule = "-------------------";
inline constexpr std::string_view total = "・合計　　:";
inline constexpr std::string_view new_legend = "(★新伝説)";
inline constexpr std::string_view please_click = "左クリックして下さい。";
}  // namespace texts
