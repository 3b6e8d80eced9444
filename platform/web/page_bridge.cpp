/*
 * Carries the game's calls over to the page's JavaScript and brings the answers back. The
 * functions in page_bridge turn C++ types into plain numbers and pointers for the js_ stubs, which
 * read strings and arrays straight out of the program's memory. An answer of several ints comes
 * back through a small array the caller owns, indexed by its address shifted right by two, since
 * HEAP32 counts four-byte words. Only sleep and ended suspend the program; the other calls run to
 * completion before the browser can handle another event. No state is kept on this side.
 */
#include "page_bridge.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>

namespace {

// One field of a layout, named, as the page is given it: two 32-bit words.
struct NamedField {
  const char* name;
  int value;
};
// The script below steps through these entries by word, so the pointer must be four bytes and the
// value must follow it directly. A build with 64-bit pointers stops here instead of passing
// garbage.
static_assert(sizeof(NamedField) == 8 && offsetof(NamedField, value) == 4);

}  // namespace

// The page's side of each call is in page/bridge.js, under Module.page, of
// the same name. The bodies are JavaScript, laid out by hand.
// clang-format off
EM_JS(int, js_take_input, (int* out, int has_deadline, std::uint32_t deadline), {
  const input = Module.page.take_input(has_deadline ? deadline >>> 0 : null);
  if (!input) return 0;
  HEAP32[out >> 2] = input.button;
  HEAP32[(out >> 2) + 1] = input.x;
  HEAP32[(out >> 2) + 2] = input.y;
  return input.kind;
});

EM_ASYNC_JS(void, js_sleep, (double ms), { await Module.page.sleep(ms); });

EM_JS(int, js_can_draw, (), { return Module.page.can_draw() ? 1 : 0; });
// The layout goes over by name, each field with its value, so the page reads
// no field by its place in a list.
EM_JS(void, js_show_window, (const NamedField* fields, int count, int* out), {
  const l = {};
  for (let i = 0; i < count; ++i) {
    // Entry i starts 2 * i words in: for i = 1 the name's address is word 2 and the value word 3.
    // Addresses are read unsigned, values signed.
    l[UTF8ToString(HEAPU32[(fields >> 2) + 2 * i])] = HEAP32[(fields >> 2) + 2 * i + 1];
  }
  const corner = Module.page.show_window(l);
  HEAP32[out >> 2] = corner[0];
  HEAP32[(out >> 2) + 1] = corner[1];
});
EM_JS(int, js_scale, (), { return Module.page.scale(); });
// subarray makes a view of the program's memory, not a copy, so the view shows later changes to
// the pixels and is good only for the length of the call.
EM_JS(void, js_present, (const std::uint8_t* pixels, int size, int left, int top, int width, int height), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + size), left, top, width, height);
});

EM_JS(void, js_cursor_in_client, (int* out, int has_as_of, std::uint32_t as_of), {
  const at = Module.page.cursor_in_client(has_as_of ? as_of >>> 0 : null);
  HEAP32[out >> 2] = at[0];
  HEAP32[(out >> 2) + 1] = at[1];
});
EM_JS(void, js_move_cursor_in_client, (int x, int y), { Module.page.move_cursor_in_client(x, y); });
EM_JS(void, js_set_in_round, (int in_round), { Module.page.set_in_round(!!in_round); });

EM_JS(void, js_play_sound, (const char* url), { Module.page.play_sound(UTF8ToString(url)); });
// The extra byte holds the terminating zero, which lengthBytesUTF8 leaves out. The caller owns the
// block and must free it.
EM_JS(char*, js_directory, (), {
  const text = Module.page.directory();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, js_ended, (), { Module.page.ended(); });
// A promise never settled: the program stays asleep for good, and nothing of
// the game runs again.
EM_ASYNC_JS(void, js_halt, (), { await new Promise(() => {}); });
EM_JS(void, js_start_failed, (const char* message), {
  Module.page.start_failed(UTF8ToString(message));
});

// clang-format on

namespace page_bridge {

Input take_input(std::optional<std::uint32_t> deadline) {
  int fields[3] = {0, 0, 0};
  Input input;
  // A deadline of 0 is a valid tick, so a separate flag tells it from no deadline. Ticks from 2^31
  // up reach JavaScript negative, and `>>> 0` there restores them: -1294967296 becomes 3000000000.
  // With no input the stub returns 0, which is InputKind::none, and leaves the zeroed fields
  // alone.
  input.kind = static_cast<InputKind>(
      js_take_input(fields, deadline.has_value() ? 1 : 0, deadline.value_or(0)));
  input.button = fields[0];
  input.at = {fields[1], fields[2]};
  return input;
}

void sleep(double ms) { js_sleep(ms); }
bool can_draw() { return js_can_draw() != 0; }
PointXY show_window(const WindowLayout& layout) {
  const NamedField fields[] = {
      {"client_width", layout.client_width},
      {"client_height", layout.client_height},
      {"surface_left", layout.surface_left},
      {"surface_top", layout.surface_top},
      {"surface_width", layout.surface_width},
      {"surface_height", layout.surface_height},
      {"frame", layout.frame},
      {"caption", layout.caption},
      {"throw_reach", layout.throw_reach},
  };
  // Nine rows of one int each match the 36 bytes of WindowLayout, so a field added there without a
  // row here fails to compile. A misspelt name would still pass.
  static_assert(sizeof(fields) / sizeof(fields[0]) * sizeof(int) == sizeof(WindowLayout),
                "every field of the layout goes to the page");
  int corner[2] = {0, 0};
  js_show_window(fields, static_cast<int>(std::size(fields)), corner);
  return {corner[0], corner[1]};
}
int scale() { return js_scale(); }

void present(std::span<const std::uint8_t> rgba, const PixelBox& box) {
  js_present(rgba.data(), static_cast<int>(rgba.size()), box.left, box.top, box.width(),
             box.height());
}

PointXY cursor_in_client(std::optional<std::uint32_t> as_of) {
  int at[2] = {0, 0};
  js_cursor_in_client(at, as_of.has_value() ? 1 : 0, as_of.value_or(0));
  return {at[0], at[1]};
}

void move_cursor_in_client(PointXY at) { js_move_cursor_in_client(at.x, at.y); }
void set_in_round(bool in_round) { js_set_in_round(in_round ? 1 : 0); }
void play_sound(const std::string& url) { js_play_sound(url.c_str()); }

std::string directory() {
  char* text = js_directory();
  std::string copy = text;
  std::free(text);
  return copy;
}

void ended() {
  js_ended();
  // The loop keeps the [[noreturn]] promise, as the compiler can't tell that js_halt never comes
  // back. The page is told first, because nothing after the halt runs.
  for (;;) js_halt();
}
void start_failed(const std::string& message) { js_start_failed(message.c_str()); }

}  // namespace page_bridge
