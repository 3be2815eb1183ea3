#include "host/text/cp437.h"

#include "host/text/code_page_437.h"

namespace quorvel::host::text {
namespace {

void appendUtf8(std::string& out, char32_t code) {
  const auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else {
    // The table holds nothing beyond the Basic Multilingual Plane.
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

}  // namespace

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
