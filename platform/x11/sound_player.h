#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct SoundState;

// Plays the game's sounds on SDL's default audio device, which is open only
// while sounds may play (a round), and whose thread sleeps between strokes
// where the driver allows it, so silence costs no wake-ups. Everything
// that may block (reading the files, starting the audio system, opening and
// closing the device) happens on a thread of its own; the game's calls return
// at once. Without a device, or until it is ready, the game plays in silence.
class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Sounds may play from now on: reads `files` the first time they are named
  // and opens the device.
  void prepare(const std::vector<std::string>& files);
  // Nothing sounds until the next prepare: the device closes once what is
  // playing has played out.
  void close_when_played_out();
  // Starts a prepared file from its decoded samples, cutting off whatever
  // still plays. Never waits; a file not ready plays nothing.
  void play(const std::string& path);
  // Lets SDL's audio thread sleep while nothing sounds, where the driver
  // allows it; called by the game's thread whenever it waits. The next play()
  // wakes it.
  void rest_when_silent();
  // At the end of the process: closes the device so a file it writes to is
  // complete. False when an audio call is still under way (a sound server
  // that does not answer); SDL must not be shut down then.
  bool close_for_exit();

 private:
  // Shared with the threads, which may outlive the player when stuck.
  std::shared_ptr<SoundState> shared_;
  std::thread worker_;
  // The device whose lock this thread holds, 0 when none: every call that
  // may close the device or start a sound lets go of it first.
  std::uint32_t resting_ = 0;

  void wake_device();
};
