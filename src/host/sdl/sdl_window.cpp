#include <SDL.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/keyboard/usb_keys.h"
#include "host/kit/mouse_gate.h"
#include "host/kit/wait_time.h"
#include "host/run_end.h"
#include "host/sdl/frame_file.h"
#include "host/sdl/viewport.h"
#include "host/sdl/window.h"
#include "host/sdl/x11_errors.h"
#include "host/text/utf8.h"
#include "host/text_mode/renderer.h"

namespace quorvel::host::sdl {

using keyboard::HeldKeys;
using keyboard::keyDown;
using keyboard::textKey;
using text::codePoints;

namespace {

constexpr const char* kTitle = "Quorvel";
// The drivers that show a window on a desktop. Left to itself, SDL falls back to one that draws
// into memory, and the game would wait for a player who cannot see it; a driver the user names
// in SDL_VIDEODRIVER still takes their place, as a hint gives way to that variable.
constexpr const char* kDesktopVideoDrivers = "x11,wayland";
constexpr const char* kNoDisplay = "no display for the window: ";
constexpr const char* kNoDesktop =
    "DISPLAY and WAYLAND_DISPLAY name no desktop that can be reached";
// The close box is the player's way out, as that of a DOS window: not a failure.
constexpr int kClosedExitStatus = 0;
constexpr int kAssumedTitleBar = 48;
// The icon: the pointer glyph at twice its size, white on black, in the middle of a square.
constexpr int kIconScale = 2;
constexpr int kIconSize = kGlyphRows * kIconScale;
constexpr int kIconLeft = (kIconSize - 8 * kIconScale) / 2;
constexpr Uint32 kIconLit = 0xFFFFFFFF;
constexpr Uint32 kIconUnlit = 0xFF000000;

HeldKeys heldKeys(Uint16 modifiers) {
  return HeldKeys{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                  (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_NUM) != 0,
                  (modifiers & KMOD_CAPS) != 0};
}

class SdlWindow final : public WindowFrontEnd {
 public:
  SdlWindow(const Clock& clock, const WindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void waitForEvents(std::optional<Clock::time_point> deadline,
                     std::vector<InputEvent>& events) override;
  void present(const Frame& frame) override;

 private:
  void handle(const SDL_Event& event, std::vector<InputEvent>& events);
  void handleMouse(int x, int y, std::optional<MouseAction> button,
                   std::vector<InputEvent>& events);
  void draw();
  void release();
  void setIcon(const Glyph& glyph);

  const Clock& clock_;
  WindowSettings settings_;
  // Made before SDL's video starts (in the constructor's body) and gone only after it has shut
  // down: the refusal it lets pass can arrive as SDL closes its connections.
  LateWakeupTolerance lateWakeups_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  text_mode::Renderer textMode_;
  bool shownOnce_ = false;
  std::optional<Glyph> iconGlyph_;
  std::optional<CellPoint> pointerCell_;
  kit::MouseGate mouseGate_;
  bool cursorShown_ = true;
  // The key whose press comes before the text it types.
  int lastKeyUsage_ = 0;
};

SdlWindow::SdlWindow(const Clock& clock, const WindowSettings& settings)
    : clock_(clock), settings_(settings) {
  // Signals keep their ordinary effect; SDL would turn them into a close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // No OpenGL at all, not even the probe SDL makes to choose how to present: a GL driver takes
  // many times the memory of the whole game, and the image changes seldom.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool ownDrivers = SDL_SetHint(SDL_HINT_VIDEODRIVER, kDesktopVideoDrivers) == SDL_TRUE;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // SDL names only the drivers it tried; the player is told what they look for.
    throw std::runtime_error(std::string(kNoDisplay) + (ownDrivers ? kNoDesktop : SDL_GetError()));
  }
  const Size scale1 = scaledSize(1, settings.aspect);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale1.width,
                             scale1.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  renderer_ = window_ != nullptr ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  texture_ = renderer_ != nullptr
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     text_mode::kImageWidth, text_mode::kImageHeight)
                 : nullptr;
  if (texture_ == nullptr) {
    const std::string error = SDL_GetError();
    release();
    throw std::runtime_error("cannot open a window: " + error);
  }
  // 4:3 stretches each pixel row by 1.35: blended rather than doubled every third row.
  SDL_SetTextureScaleMode(
      texture_, settings.aspect == Aspect::monitor ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, scale1.width, scale1.height);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) == 0) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // A window manager tells the frame's size only once the window is shown: until then, room
    // is kept for a title bar.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right == 0) {
      top = kAssumedTitleBar;
    }
    const Size fit = scaledSize(
        largestScale({usable.w - left - right, usable.h - top - bottom}, settings.aspect),
        settings.aspect);
    SDL_SetWindowSize(window_, fit.width, fit.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

SdlWindow::~SdlWindow() {
  release();
}

void SdlWindow::release() {
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::present(const Frame& frame) {
  if (settings_.frameFile) {
    writeFrameFile(*settings_.frameFile, frame);
  }
  if (const auto& pointer = frame.loadedGlyphs[kPointerCharacter];
      pointer && pointer != iconGlyph_) {
    setIcon(*pointer);
  }
  const std::vector<std::uint8_t>& image = textMode_.render(frame);
  if (!textMode_.changed() && shownOnce_) {
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, image.data(),
                    static_cast<int>(text_mode::kImageWidth * text_mode::kBytesPerPixel));
  if (!shownOnce_) {
    // Shown with its first frame, so the player never sees an empty window.
    SDL_ShowWindow(window_);
    shownOnce_ = true;
  }
  draw();
}

void SdlWindow::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  Size area;
  SDL_GetRendererOutputSize(renderer_, &area.width, &area.height);
  const Rect place = imagePlace(area, settings_.aspect);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::waitForEvents(std::optional<Clock::time_point> deadline,
                              std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    SDL_Event event;
    int got = 0;
    if (!deadline) {
      got = SDL_WaitEvent(&event);
      if (got == 0) {
        throw std::runtime_error(std::string("the window's events failed: ") + SDL_GetError());
      }
    } else {
      const int left = kit::waitMilliseconds(*deadline - clock_.now());
      got = left > 0 ? SDL_WaitEventTimeout(&event, left) : SDL_PollEvent(&event);
    }
    if (got != 0) {
      handle(event, events);
      while (SDL_PollEvent(&event) != 0) {
        handle(event, events);
      }
    }
    if (events.size() > before || (deadline && clock_.now() >= *deadline)) {
      return;
    }
  }
}

void SdlWindow::handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramInterrupted(kClosedExitStatus);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        throw ProgramInterrupted(kClosedExitStatus);
      }
      if (shownOnce_ && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        draw();
      }
      break;
    case SDL_MOUSEMOTION:
      handleMouse(event.motion.x, event.motion.y, std::nullopt, events);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        handleMouse(event.button.x, event.button.y,
                    event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::press : MouseAction::release,
                    events);
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const bool alt = (key.mod & KMOD_ALT) != 0;
      if (key.scancode == SDL_SCANCODE_F11 || (alt && key.scancode == SDL_SCANCODE_RETURN)) {
        if (event.key.repeat == 0) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        break;
      }
      lastKeyUsage_ = key.scancode;
      if (const std::optional<KeyEvent> typed = keyDown(key.scancode, heldKeys(key.mod))) {
        events.emplace_back(*typed);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      const HeldKeys held = heldKeys(static_cast<Uint16>(SDL_GetModState()));
      for (const char32_t point : codePoints(event.text.text)) {
        if (const std::optional<KeyEvent> typed = textKey(point, lastKeyUsage_, held)) {
          events.emplace_back(*typed);
        }
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::handleMouse(int x, int y, std::optional<MouseAction> button,
                            std::vector<InputEvent>& events) {
  Size area;
  SDL_GetRendererOutputSize(renderer_, &area.width, &area.height);
  const CellPoint cell = cellAt(imagePlace(area, settings_.aspect), x, y);
  // The program's own pointer stands for the mouse over the screen; over the bars, the system's.
  if (cell.inside == cursorShown_) {
    cursorShown_ = !cell.inside;
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  }
  if (!button && pointerCell_ && pointerCell_->row == cell.row &&
      pointerCell_->column == cell.column) {
    return;  // the pointer moves cell by cell
  }
  // The cell is the nearest one to a point on the bars: a press there, beside the screen, is
  // held back.
  const MouseEvent mouse{button.value_or(MouseAction::motion), cell.row, cell.column};
  if (const std::optional<MouseEvent> passed =
          mouseGate_.pass(mouse, button == MouseAction::press && !cell.inside)) {
    pointerCell_ = cell;
    events.emplace_back(*passed);
  }
}

void SdlWindow::setIcon(const Glyph& glyph) {
  std::vector<Uint32> pixels(static_cast<std::size_t>(kIconSize * kIconSize), kIconUnlit);
  for (int y = 0; y < kIconSize; ++y) {
    const unsigned line = glyph[static_cast<std::size_t>(y / kIconScale)];
    for (int dot = 0; dot < 8 * kIconScale; ++dot) {
      if (((line >> (7 - dot / kIconScale)) & 1U) != 0) {
        pixels[static_cast<std::size_t>(y * kIconSize + kIconLeft + dot)] = kIconLit;
      }
    }
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                         kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  iconGlyph_ = glyph;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> openWindow(const Clock& clock, const WindowSettings& settings) {
  return std::make_unique<SdlWindow>(clock, settings);
}

}  // namespace quorvel::host::sdl
