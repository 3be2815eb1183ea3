#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace quorvel::host::sdl {
namespace {

// 512 samples are 10.7 ms: short enough to keep the sound in step with the screen.
constexpr Uint16 kDeviceBufferSamples = 512;
constexpr std::size_t kChunkSamples = 4096;

// The screen is the player's; SDL's messages, such as the disk driver's greeting, must not reach
// it.
void discardLogMessage(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                       const char* /*message*/) {}

}  // namespace

std::unique_ptr<SdlSpeaker> SdlSpeaker::open() {
  SDL_LogSetOutputFunction(discardLogMessage, nullptr);
  // The audio subsystem brings up SDL's events, which would otherwise take over SIGINT and
  // SIGTERM from the terminal backend.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kSampleRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  wanted.callback = nullptr;  // fed through SDL_QueueAudio
  // No changes allowed: SDL converts for the card, so the queue keeps exact sample counts.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlSpeaker>(new SdlSpeaker(device));
}

SdlSpeaker::~SdlSpeaker() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::queueTone(int frequency, std::int64_t samples) {
  std::array<std::int16_t, kChunkSamples> chunk;
  for (std::int64_t left = samples; left > 0;) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kChunkSamples)));
    wave_.generate(frequency, std::span(chunk).first(count));
    if (SDL_QueueAudio(device_, chunk.data(), static_cast<Uint32>(count * sizeof(std::int16_t))) !=
        0) {
      return;
    }
    left -= static_cast<std::int64_t>(count);
  }
}

Clock::duration SdlSpeaker::stillToPlay() const {
  return samplesDuration(
      static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t)));
}

}  // namespace quorvel::host::sdl
