#include <unistd.h>

#include <csignal>

#include "backend.h"

namespace {

// The game keeps nothing that could be lost, so it ends on the spot, from
// wherever it is: also inside a call of the window system that never returns.
extern "C" void end_now(int /*signal*/) { _exit(0); }

}  // namespace

void end_on_termination_signals() {
  struct sigaction action {};
  action.sa_handler = end_now;
  sigemptyset(&action.sa_mask);
  sigset_t ending{};
  sigemptyset(&ending);
  // A hang-up (the session or terminal went away) is an ordinary end, like a
  // right click. Installed even where the parent left them ignored or
  // blocked: a game started in the background must still end on request.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
    sigaddset(&ending, signal);
  }
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}
