/*
 * Asks Windows for the running executable's path, cuts it at the last separator and converts what
 * is left to UTF-8.
 */
#include "module_directory.h"

#include <windows.h>

#include "wide_text.h"

std::string module_directory() {
  // The path may be longer than MAX_PATH; grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A truncated path returns the full buffer size, so only a smaller count means it fitted.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return directory_of(path);
}

std::string directory_of(std::wstring_view module_path) {
  const std::size_t slash = module_path.find_last_of(L"\\/");
  if (slash == std::wstring_view::npos) return {};
  return to_utf8(module_path.substr(0, slash));
}
