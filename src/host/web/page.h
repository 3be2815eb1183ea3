#pragma once

#include <cstddef>
#include <cstdint>

// What the page's script (page_library.js) does for the web host. Only the host's own files
// include this.
extern "C" {

// Sleeps until input arrives or, when `timeoutMs` is not negative, that many milliseconds have
// passed. The page runs meanwhile: the call returns into the program through ASYNCIFY.
void quorvel_page_wait(int timeoutMs);
// Takes the oldest input event into `event` (kind, then up to four numbers); false when none.
bool quorvel_page_next_event(double* event);
// Shows a 720x400 RGBA image, with the cells it was drawn from (character, foreground,
// background for each of the 2000) for the page's test hooks.
void quorvel_page_show(const std::uint8_t* rgba, const std::uint8_t* cells);
// Tells the page whether the program waits for a typed line or key, so that it can offer keys
// to a player who has none.
void quorvel_page_keys_wanted(bool wanted);
// Queues one tone of `samples` 16-bit samples at 48000 Hz straight after the one before.
void quorvel_page_play(int frequency, const std::int16_t* samples, int count);
// Prints UTF-8 text through the browser, or offers it as a download; false when neither can.
bool quorvel_page_print(const char* text);
// Offers bytes as a download of that name; false when the page cannot.
bool quorvel_page_download(const char* name, const std::uint8_t* bytes, std::size_t size);
// Shows the line under the screen that says the quiz is over, and gives the cursor back.
void quorvel_page_end(const char* line);
}

namespace quorvel::host::web {

// The kinds of input event the page queues.
enum class PageEvent { key = 1, press = 2, release = 3, motion = 4 };

}  // namespace quorvel::host::web
