#pragma once

#include <string>
#include <string_view>

namespace quorvel::host::text {

// Print queues take UTF-8 text, so the channel's bytes are converted on their way there.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace quorvel::host::text
