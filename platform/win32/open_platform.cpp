#include <windows.h>

#include "backend.h"
#include "windows_platform.h"

// However it was started (Explorer, a shortcut, a script, a console): no
// error boxes of Windows' own for a missing drive or file, and DLLs loaded
// from the system's folders only, never from the current directory.
void prepare_process() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetDllDirectoryW(L"");
}

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return WindowsPlatform::create(surface, error);
}
