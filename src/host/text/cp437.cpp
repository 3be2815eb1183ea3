#include "host/text/cp437.h"

#include "host/text/code_page_437.h"
#include "host/text/utf8.h"

namespace quorvel::host::text {

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char character : bytes) {
    const auto code = static_cast<unsigned char>(character);
    // Below 128 the bytes stay ASCII: on paper the codes below 32 are printer controls.
    appendUtf8(out, code < 0x80 ? char32_t{code} : kCodePage437[code]);
  }
  return out;
}

}  // namespace quorvel::host::text
