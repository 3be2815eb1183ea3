/*
 * Holds one shared font, built from the generated glyphs on first use.
 */
#include "host/text_mode/font.h"

#include "host/text_mode/built_font.h"

namespace quorvel::host::text_mode {

const Font& Font::codePage437() {
  static const Font font(kBuiltCodePage437Glyphs);
  return font;
}

}  // namespace quorvel::host::text_mode
