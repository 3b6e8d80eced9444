#pragma once

#include <memory>
#include <string>

#include "platform.h"

class Surface;

// What each backend gives the composition root, each backend in its own
// backend.cpp. The game itself only ever sees the Platform interface.

// Makes the process fit to run however it was started, before anything else
// (such as the window system) opens a file.
void prepare_process();

// Makes the usual requests to end a program (SIGTERM, SIGINT, SIGHUP or
// what the system has instead) end the game at once with status 0, at any
// moment from here on.
void end_on_termination_signals();

// Opens the window system and the game's window (not shown yet). Null, with a
// sentence for the user in `error`, when that cannot be done.
std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error);

// Tells the user why the game cannot start: one line on standard error, and
// what else a player of the platform would look at (a Windows program started
// from Explorer has no console, so there a message box too).
void report_start_failure(const std::string& message);
