#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console/event_pump.h"
#include "host/audio/silent_speaker.h"
#include "host/audio/wav_speaker.h"
#include "host/headless/headless_host.h"
#include "host/sdl_loader/auto_speaker.h"
#include "host/sdl_loader/module_loader.h"
#include "sound/music_player.h"
#include "sound/speaker_output.h"
#include "support/file_size_limit.h"
#include "wav_reader.h"

namespace quorvel::host::audio {
namespace {

using sound::testing::readWav;
using sound::testing::Stretch;
using sound::testing::stretchesOf;
using namespace std::chrono_literals;

// A file of its own for each test, removed afterwards.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(::getpid()) + ".out")) {
    std::filesystem::remove(path_);
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void expectStretch(const Stretch& stretch, bool sounding, std::int64_t samples, double frequency) {
  EXPECT_EQ(stretch.sounding, sounding);
  EXPECT_EQ(stretch.samples, samples);
  if (sounding) {
    EXPECT_NEAR(stretch.frequency, frequency, frequency / 100);
  }
}

TEST(SilentSpeaker, KeepsThePausesOnTheClock) {
  headless::VirtualClock clock;
  SilentSpeaker speaker(clock);
  EXPECT_EQ(speaker.stillToPlay(), Clock::duration::zero());
  speaker.queueTone(440, 4800);
  EXPECT_EQ(speaker.stillToPlay(), 100ms);
  clock.advanceTo(clock.now() + 40ms);
  EXPECT_EQ(speaker.stillToPlay(), 60ms);
  speaker.queueTone(0, 2400);  // silences take their time too
  EXPECT_EQ(speaker.stillToPlay(), 110ms);
  clock.advanceTo(clock.now() + 1s);
  EXPECT_EQ(speaker.stillToPlay(), Clock::duration::zero());
  // After a quiet spell the next tone starts from now.
  speaker.queueTone(440, 48000);
  EXPECT_EQ(speaker.stillToPlay(), 1s);
}

// wrongTunes A: B and F# of octave 3, 50 units each, staccato 37 sounding and 12 silent.
void playWrongTuneA(Speaker& speaker, headless::HeadlessHost& host) {
  console::EventPump pump(host, host, host.clock());
  sound::SpeakerOutput output(speaker, pump);
  sound::MusicPlayer player(output);
  player.playTune("T120L16MSO3BF#");
  output.finish();
}

void expectWrongTuneA(const std::vector<std::int16_t>& samples) {
  const std::vector<Stretch> stretches = stretchesOf(samples);
  ASSERT_EQ(stretches.size(), 4u);
  expectStretch(stretches[0], true, 37 * 120, 988);
  expectStretch(stretches[1], false, 12 * 120, 0);
  expectStretch(stretches[2], true, 37 * 120, 740);
  expectStretch(stretches[3], false, 12 * 120, 0);
}

TEST(WavSpeaker, WritesATuneWithoutPausesAndAlwaysACompleteHeader) {
  ScratchFile file("quorvel-tune-wav");
  headless::HeadlessHost host;
  std::error_code error;
  std::unique_ptr<WavSpeaker> speaker = WavSpeaker::open(file.path(), error);
  ASSERT_NE(speaker, nullptr) << error.message();
  playWrongTuneA(*speaker, host);
  EXPECT_EQ(host.clock().now(), Clock::time_point{}) << "no pauses";
  // Complete while the speaker is still open: an abrupt end loses nothing.
  expectWrongTuneA(readWav(file.path()));
  speaker.reset();
  expectWrongTuneA(readWav(file.path()));
}

TEST(WavSpeaker, FileIsCompleteWhenTheProgramIsKilled) {
  ScratchFile file("quorvel-killed-wav");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    headless::HeadlessHost host;
    std::error_code error;
    std::unique_ptr<WavSpeaker> speaker = WavSpeaker::open(file.path(), error);
    if (speaker) {
      playWrongTuneA(*speaker, host);
    }
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  expectWrongTuneA(readWav(file.path()));
}

TEST(WavSpeaker, FileSizeLimitEndsTheSoundNotTheProgram) {
  ScratchFile file("quorvel-limited-wav");
  // Room for the header and part of the first tone.
  constexpr rlim_t kLimit = 4096;
  const int ended = quorvel::testing::withFileSizeLimit(kLimit, [&] {
    headless::HeadlessHost host;
    std::error_code error;
    std::unique_ptr<WavSpeaker> speaker = WavSpeaker::open(file.path(), error);
    if (!speaker) {
      return false;
    }
    playWrongTuneA(*speaker, host);
    return true;
  });
  EXPECT_EQ(ended, 0) << "the size limit ended the program";
  // The header still matches the samples that got in.
  EXPECT_FALSE(readWav(file.path()).empty());
  EXPECT_EQ(sound::testing::fileBytes(file.path()).size(), kLimit);
}

TEST(WavSpeaker, OpenGivesNothingWhereNoFileCanBeMade) {
  const std::filesystem::path nowhere =
      std::filesystem::temp_directory_path() / "quorvel-no-such-folder" / "sound.wav";
  std::error_code error;
  EXPECT_EQ(WavSpeaker::open(nowhere, error), nullptr);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// Whether a process sleeps in the kernel until the other end of a pipe is opened.
bool waitsForThePipesOtherEnd(pid_t process) {
  std::ifstream channel("/proc/" + std::to_string(process) + "/wchan");
  std::string waitingIn;
  channel >> waitingIn;
  return waitingIn == "wait_for_partner";
}

TEST(WavSpeaker, PipeThatNothingReadsIsRefusedWithoutAWait) {
  ScratchFile file("quorvel-unread-wav");
  ASSERT_EQ(::mkfifo(file.path().c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::error_code error;
    const bool refused = WavSpeaker::open(file.path(), error) == nullptr &&
                         error == std::errc::no_such_device_or_address;
    ::_exit(refused ? 0 : 1);
  }
  // The pipe never gets a reader: the child ends by itself or is found waiting for one.
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (waitsForThePipesOtherEnd(child)) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "opening the pipe waits for a reader";
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused as unread";
}

// A pipe that is read takes every sample, however slowly its reader takes them.
TEST(WavSpeaker, PipeWithAReaderTakesTheWholeSound) {
  ScratchFile file("quorvel-read-wav");
  ASSERT_EQ(::mkfifo(file.path().c_str(), 0600), 0);
  const int reader = ::open(file.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::error_code error;
  std::unique_ptr<WavSpeaker> speaker = WavSpeaker::open(file.path(), error);
  ASSERT_NE(speaker, nullptr) << error.message();
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::size_t received = 0;
  std::thread draining([&] {
    // Nothing is read before the pipe is full (its first page may hold the header alone) or
    // the speaker has gone: one that does not wait for its reader gives up there.
    const int full = ::fcntl(reader, F_GETPIPE_SZ) - static_cast<int>(::sysconf(_SC_PAGESIZE));
    for (int waiting = 0; waiting < full;) {
      pollfd hangUp{reader, 0, 0};
      if (::poll(&hangUp, 1, 1) > 0 || ::ioctl(reader, FIONREAD, &waiting) != 0) {
        break;
      }
    }
    char bytes[512];
    for (ssize_t count = 0; (count = ::read(reader, bytes, sizeof bytes)) != 0;) {
      if (count > 0) {
        received += static_cast<std::size_t>(count);
      } else if (errno != EINTR) {
        break;
      }
    }
  });
  // Ten seconds of sound: many times what the pipe holds.
  constexpr std::int64_t kSamples = 10 * 48000;
  speaker->queueTone(440, kSamples);
  speaker.reset();
  draining.join();
  ::close(reader);
  EXPECT_EQ(received, 44 + 2 * kSamples);
}

// The SDL speaker, from the module the program loads. SDL's choice of driver comes from the
// environment; each test leaves it as it found it.
class SdlSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = sdl_loader::loadFactories(QUORVEL_SDL_MODULE);
    ASSERT_NE(module_, nullptr);
  }
  std::unique_ptr<Speaker> openCard() const {
    return std::unique_ptr<Speaker>(module_->openSpeaker());
  }
  const sdl::Factories* module() const { return module_; }
  void setEnvironment(const char* name, const std::string& value) {
    const char* before = std::getenv(name);
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  void TearDown() override {
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
      if (saved->second) {
        ::setenv(saved->first.c_str(), saved->second->c_str(), 1);
      } else {
        ::unsetenv(saved->first.c_str());
      }
    }
  }

 private:
  const sdl::Factories* module_ = nullptr;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SdlSpeakerTest, PlaysExactGaplessTonesThroughTheDiskDriver) {
  ScratchFile file("quorvel-sdl-disk");
  setEnvironment("SDL_AUDIODRIVER", "disk");
  setEnvironment("SDL_DISKAUDIOFILE", file.path().string());
  // The driver's pause between buffers, in ms: short, so the test takes little real time.
  setEnvironment("SDL_DISKAUDIODELAY", "1");
  std::unique_ptr<Speaker> speaker = openCard();
  if (!speaker) {
    GTEST_SKIP() << "SDL cannot open even its disk audio driver here";
  }
  speaker->queueTone(1000, 4800);
  speaker->queueTone(0, 1200);
  speaker->queueTone(2000, 2400);
  speaker->queueTone(1500, 2400);
  EXPECT_GT(speaker->stillToPlay(), Clock::duration::zero());
  // The device plays in real time: wait for it, within a generous bound.
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (speaker->stillToPlay() > Clock::duration::zero() &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(speaker->stillToPlay(), Clock::duration::zero());
  speaker.reset();

  const std::vector<unsigned char> bytes = sound::testing::fileBytes(file.path());
  const std::vector<std::int16_t> samples = sound::testing::samplesOf(bytes, 0, bytes.size() / 2);
  // The device plays silence until the first tone arrives, and after the last.
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  ASSERT_NE(first, samples.end()) << "nothing sounded";
  const std::vector<Stretch> stretches =
      stretchesOf(std::vector<std::int16_t>(first, samples.end()));
  ASSERT_GE(stretches.size(), 3u);
  expectStretch(stretches[0], true, 4800, 1000);
  expectStretch(stretches[1], false, 1200, 0);
  // Two tones in a row: one unbroken stretch of sound, exactly as long as both.
  EXPECT_TRUE(stretches[2].sounding);
  EXPECT_EQ(stretches[2].samples, 4800);
  EXPECT_TRUE(stretches.size() == 3 || !stretches[3].sounding);
  const auto second = first + 6000;
  ASSERT_GE(samples.end() - second, 4800);
  expectStretch(stretchesOf(std::vector<std::int16_t>(second, second + 2400)).at(0), true, 2400,
                2000);
  expectStretch(stretchesOf(std::vector<std::int16_t>(second + 2400, second + 4800)).at(0), true,
                2400, 1500);
}

TEST_F(SdlSpeakerTest, FallsBackToSilenceWithoutADevice) {
  setEnvironment("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_EQ(openCard(), nullptr);
  headless::VirtualClock clock;
  // Without a device, and without the module at all.
  for (const sdl::Factories* module : {module(), sdl_loader::loadFactories("nowhere.so")}) {
    const std::unique_ptr<Speaker> speaker = sdl_loader::openAutoSpeaker(clock, module);
    ASSERT_NE(dynamic_cast<SilentSpeaker*>(speaker.get()), nullptr);
    speaker->queueTone(440, 480);
    EXPECT_EQ(speaker->stillToPlay(), 10ms);
  }
}

}  // namespace
}  // namespace quorvel::host::audio
