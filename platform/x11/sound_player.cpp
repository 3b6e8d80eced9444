#include "sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "clock.h"
#include "error_line.h"
#include "sound_file.h"

namespace {

// A device that has not opened by then is given up on for the round.
constexpr auto open_limit = std::chrono::seconds(3);
// The longest the last sound of a round may keep the device open.
constexpr auto play_out_limit = std::chrono::seconds(2);

struct Sound {
  std::string path;
  bool tried = false;  // read once per process; a refusal is said once
  std::vector<std::uint8_t> bytes;
  std::atomic<bool> ready{false};  // bytes are complete and never change again
};

}  // namespace

// The device's life, one round after another. A device that opens after its
// round stopped waiting for it (late) serves the next round, if one has begun.
enum class DeviceLife : std::uint8_t {
  closed,       // none, and none being opened
  opening,      // an opener thread is inside SDL
  late,         // still opening, but this round plays in silence
  open,         // in `device`, playing
  given_up,     // this round's device did not open in time or could not be opened
  unavailable,  // no audio system or no device: silence for good
};

struct SoundState {
  std::mutex mutex;  // guards what follows up to the atomics
  std::condition_variable changed;
  bool wanted = false;  // between prepare and close_when_played_out
  bool stop = false;
  bool busy = false;  // the worker is reading a file or in an audio call
  DeviceLife life = DeviceLife::closed;
  bool said_no_answer = false;  // the give-up line is printed once
  bool said_no_thread = false;  // so is the line for a thread that could not start
  bool audio_started = false;   // SDL's audio subsystem, started once
  bool may_rest = false;        // the driver lets its thread sleep between sounds
  std::array<Sound, 4> sounds;
  std::size_t sound_count = 0;

  // Held around every SDL audio call, so the process end can tell whether
  // shutting SDL down is safe.
  std::mutex sdl;

  std::atomic<SDL_AudioDeviceID> device{0};  // while `life` is open
  std::atomic<std::uint64_t> request{0};     // (sequence << 8) | sound index
  std::atomic<bool> sounding{false};

  std::atomic<std::uint64_t> taken{0};  // the last request the callback took up

  // Silence sent before the first sound after a rest, in bytes: a sound
  // server that ran dry drops the first moments it is sent again.
  std::size_t lead_in = 0;
  std::atomic<bool> rested{false};  // the device was let go since the last sound began

  // Touched only by the audio callback (and before a device opens).
  const Sound* current = nullptr;
  std::size_t position = 0;
  std::size_t lead = 0;  // silence still to send before `current`
};

namespace {

// A thread refused by the system (a process limit, a cgroup's pids.max, no
// address space for its stack) costs that round its sound, not the game:
// one line says so, and the next round tries again. Whoever takes the line
// (under the state's lock) prints it, with the lock let go.
bool take_no_thread_line(SoundState& s) { return !std::exchange(s.said_no_thread, true); }

void say_no_thread(const std::string& why) {
  error_line("no thread could be started for the sound (" + why + "); the round plays in silence");
}

// SDL tells that it could not start its audio thread only in its error text.
bool sdl_thread_refused(std::string_view error) { return error.find("thread") != error.npos; }

// Fills the device's buffer straight from the decoded samples: a stroke only
// names the sound, so no stroke copies or queues a buffer.
void SDLCALL fill(void* user, Uint8* out, int length) {
  auto& s = *static_cast<SoundState*>(user);
  const auto size = static_cast<std::size_t>(length);
  const std::uint64_t r = s.request.load(std::memory_order_acquire);
  if (r != s.taken.load(std::memory_order_relaxed)) {
    // Sounding before taken: whoever sees the request taken (the game before
    // it rests the device, the worker before it closes it) sees it sounding.
    s.sounding.store(true, std::memory_order_release);
    s.taken.store(r, std::memory_order_release);
    s.current = &s.sounds[r & 0xFF];
    s.position = 0;
    s.lead = s.rested.exchange(false) ? s.lead_in : 0;
  }
  std::size_t n = 0;
  if (s.current != nullptr) {
    n = std::min(size, s.lead);
    std::memset(out, 0, n);
    s.lead -= n;
    const std::size_t k = std::min(size - n, s.current->bytes.size() - s.position);
    std::memcpy(out + n, s.current->bytes.data() + s.position, k);
    s.position += k;
    n += k;
    if (s.position >= s.current->bytes.size()) s.current = nullptr;
  }
  std::memset(out + n, 0, size - n);
  s.sounding.store(s.current != nullptr, std::memory_order_release);
}

std::string_view audio_driver() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

// SDL's audio thread fills a buffer every 23 ms for as long as the device is
// open, silence or not; while the game holds the device's lock that thread
// sleeps on it, and the next sound starts the moment it is let go. A driver
// that is simply not fed for a while must take that quietly: a sound server
// plays silence, the dummy and disk drivers wait; bare ALSA reports every
// such gap as an underrun on standard error, and the drivers with a thread of
// their own must not be stalled, so those go on being fed silence.
bool driver_may_rest(std::string_view driver) {
  return driver == "pulseaudio" || driver == "dummy" || driver == "disk";
}

// The sound server's mixer takes a few milliseconds at a time; a lead-in
// longer than that is all it drops.
std::size_t lead_in_bytes(std::string_view driver) {
  constexpr std::size_t samples = 256;  // 11.6 ms at 22050 Hz
  return driver == "pulseaudio" ? samples * sound_format::channels * sizeof(std::int16_t) : 0;
}

// Starts the audio system if needed and opens the device. It may take as long
// as a sound server makes it, so it runs on a thread nobody waits for.
// The thread keeps its own copy of `shared`, so the state outlives a player
// that stopped waiting for it.
void open_device(const std::shared_ptr<SoundState>& shared) {
  SoundState& s = *shared;
  SDL_AudioDeviceID id = 0;
  std::string refused;  // SDL's reason when it could not start its thread
  bool say_refused = false;
  {
    const std::lock_guard sdl(s.sdl);
    bool started = false;
    {
      const std::lock_guard lock(s.mutex);
      started = s.audio_started;
    }
    if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) started = true;
    const std::string_view driver = started ? audio_driver() : "";
    if (started) {
      SDL_AudioSpec want{};
      want.freq = sound_format::frequency;
      want.format = AUDIO_S16SYS;
      want.channels = sound_format::channels;
      want.samples = 512;
      want.callback = fill;
      want.userdata = &s;
      // No callback runs while no device is open: a request left from the
      // last round is dropped.
      s.current = nullptr;
      s.taken.store(s.request.load());
      id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (id == 0 && sdl_thread_refused(SDL_GetError())) refused = SDL_GetError();
    }
    bool keep = false;
    {
      const std::lock_guard lock(s.mutex);
      s.audio_started = started;
      s.may_rest = driver_may_rest(driver);
      s.lead_in = lead_in_bytes(driver);
      s.rested.store(false);
      const bool late = s.life == DeviceLife::late;
      s.life = late ? DeviceLife::given_up : DeviceLife::closed;
      if (!refused.empty()) {
        s.life = DeviceLife::given_up;
        say_refused = take_no_thread_line(s);
      } else if (id == 0) {
        s.life = DeviceLife::unavailable;  // the game plays in silence
      }
      keep = id != 0 && s.wanted && !late && !s.stop;
      if (keep) {
        // Playing before the game can see it, so the game's thread never
        // holds the device while SDL still starts it.
        SDL_PauseAudioDevice(id, 0);
        s.device.store(id, std::memory_order_release);
        s.life = DeviceLife::open;
      }
    }
    if (!keep && id != 0) {
      SDL_CloseAudioDevice(id);  // it came too late or is no longer wanted
    }
  }
  s.changed.notify_all();
  if (say_refused) say_no_thread("SDL: " + refused);
}

void close_device(SoundState& s, std::unique_lock<std::mutex>& lock) {
  // Let the last sound (the felling hit) play out, unless a new round wants
  // the device again first.
  const auto until = Clock::now() + play_out_limit;
  const auto playing = [&] {
    return s.request.load() != s.taken.load() || s.sounding.load(std::memory_order_acquire);
  };
  while (!s.wanted && !s.stop && playing() && Clock::now() < until) {
    s.changed.wait_for(lock, std::chrono::milliseconds(20));
  }
  if (s.wanted || s.stop) return;
  const SDL_AudioDeviceID id = s.device.exchange(0);
  s.life = DeviceLife::closed;
  s.busy = true;
  lock.unlock();
  {
    const std::lock_guard sdl(s.sdl);
    SDL_CloseAudioDevice(id);
  }
  lock.lock();
  s.busy = false;
}

void run_worker(const std::shared_ptr<SoundState>& shared) {
  SoundState& s = *shared;
  std::unique_lock lock(s.mutex);
  const auto needs_reading = [&] {
    return std::any_of(s.sounds.begin(), s.sounds.begin() + static_cast<long>(s.sound_count),
                       [](const Sound& sound) { return !sound.tried; });
  };
  const auto needs_opening = [&] { return s.wanted && s.life == DeviceLife::closed; };
  const auto needs_closing = [&] { return !s.wanted && s.life == DeviceLife::open; };
  for (;;) {
    s.changed.wait(lock, [&] {
      return s.stop || (s.wanted && needs_reading()) || needs_opening() || needs_closing();
    });
    if (s.stop) return;
    std::optional<Clock::time_point> deadline;
    if (needs_opening()) {
      try {
        std::thread(open_device, shared).detach();
        s.life = DeviceLife::opening;
        deadline = Clock::now() + open_limit;
      } catch (const std::system_error& e) {
        s.life = DeviceLife::given_up;
        if (take_no_thread_line(s)) {
          s.busy = true;
          lock.unlock();
          say_no_thread(e.what());
          lock.lock();
          s.busy = false;
        }
      }
    }
    // The files are read while the device opens.
    for (std::size_t i = 0; i < s.sound_count; ++i) {
      Sound& sound = s.sounds[i];
      if (sound.tried) continue;
      sound.tried = true;
      const std::string path = sound.path;
      s.busy = true;
      lock.unlock();
      auto bytes = load_sound_file(path);
      lock.lock();
      s.busy = false;
      if (bytes) {
        sound.bytes = std::move(*bytes);
        sound.ready.store(true, std::memory_order_release);
      }
    }
    if (deadline) {
      const auto opening = [&] {
        return s.life == DeviceLife::opening || s.life == DeviceLife::late;
      };
      s.changed.wait_until(lock, *deadline, [&] { return !opening() || !s.wanted || s.stop; });
      if (opening() && s.wanted) {
        s.life = DeviceLife::late;
        if (!s.said_no_answer) {
          s.said_no_answer = true;
          s.busy = true;
          lock.unlock();  // standard error may be a pipe nobody reads
          error_line("the sound device did not open within " + std::to_string(open_limit.count()) +
                     " s; the round plays in silence");
          lock.lock();
          s.busy = false;
        }
      }
    }
    if (needs_closing()) close_device(s, lock);
  }
}

}  // namespace

SoundPlayer::SoundPlayer() : shared_(std::make_shared<SoundState>()) {}

SoundPlayer::~SoundPlayer() {
  wake_device();  // SDL cannot close a device whose thread waits on a lock
  bool busy = false;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    busy = shared_->busy;
  }
  shared_->changed.notify_all();
  if (!worker_.joinable()) return;
  // A worker blocked on a file or a sound server keeps the shared state alive.
  if (busy) {
    worker_.detach();
  } else {
    worker_.join();
  }
}

void SoundPlayer::prepare(const std::vector<std::string>& files) {
  {
    const std::lock_guard lock(shared_->mutex);
    for (const std::string& file : files) {
      const auto known = shared_->sounds.begin() + static_cast<long>(shared_->sound_count);
      if (file.empty() || shared_->sound_count == shared_->sounds.size() ||
          std::find_if(shared_->sounds.begin(), known,
                       [&](const Sound& s) { return s.path == file; }) != known) {
        continue;
      }
      shared_->sounds[shared_->sound_count++].path = file;
    }
    shared_->wanted = true;
    // A round that gave up on its device tries again; one opening late is
    // waited for.
    if (shared_->life == DeviceLife::given_up) shared_->life = DeviceLife::closed;
    if (shared_->life == DeviceLife::late) shared_->life = DeviceLife::opening;
  }
  shared_->changed.notify_all();
  if (worker_.joinable()) return;
  try {
    worker_ = std::thread(run_worker, shared_);
  } catch (const std::system_error& e) {
    bool say = false;
    {
      const std::lock_guard lock(shared_->mutex);
      say = take_no_thread_line(*shared_);
    }
    if (say) say_no_thread(e.what());
  }
}

void SoundPlayer::close_when_played_out() {
  wake_device();  // the last sound plays out, then the device closes
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->wanted = false;
  }
  shared_->changed.notify_all();
}

void SoundPlayer::play(const std::string& path) {
  SoundState& s = *shared_;
  if (s.device.load(std::memory_order_acquire) == 0) return;
  // Only this thread adds sounds, so their names can be read without the lock.
  for (std::size_t i = 0; i < s.sound_count; ++i) {
    if (s.sounds[i].path != path || !s.sounds[i].ready.load(std::memory_order_acquire)) continue;
    const std::uint64_t sequence = (s.request.load(std::memory_order_relaxed) >> 8) + 1;
    s.request.store((sequence << 8) | i, std::memory_order_release);
    wake_device();  // the audio thread finds the request as it wakes
    return;
  }
}

void SoundPlayer::rest_when_silent() {
  if (resting_ != 0) return;
  SoundState& s = *shared_;
  // Held while locking: the worker closes the device only under this lock,
  // and only once close_when_played_out() has woken it.
  const std::lock_guard lock(s.mutex);
  const SDL_AudioDeviceID id = s.device.load(std::memory_order_acquire);
  if (id == 0 || !s.wanted || !s.may_rest) return;
  // Only this thread asks for sounds, so a silent device stays silent.
  if (s.request.load() != s.taken.load() || s.sounding.load(std::memory_order_acquire)) return;
  SDL_LockAudioDevice(id);  // waits at most for a callback under way
  resting_ = id;
}

void SoundPlayer::wake_device() {
  if (resting_ == 0) return;
  shared_->rested.store(true, std::memory_order_release);
  SDL_UnlockAudioDevice(resting_);
  resting_ = 0;
}

bool SoundPlayer::close_for_exit() {
  wake_device();
  SoundState& s = *shared_;
  if (!s.sdl.try_lock()) return false;
  // Kept locked: nothing may start an audio call while the process ends.
  if (const SDL_AudioDeviceID id = s.device.exchange(0)) SDL_CloseAudioDevice(id);
  return true;
}
