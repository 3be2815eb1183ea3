# Writes OUTPUT, a C++ source that holds the item text of ITEMS as one raw string literal.
# Run at build time by the quorvel_bank target, whenever the item text changes.

set(delimiter "qbank")
file(READ "${ITEMS}" itemText)
string(FIND "${itemText}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${ITEMS} holds )${delimiter}\", which would end the raw string early")
endif()

set(source "// Generated from bank_items.txt at build time: edit that file, not this one.
#include \"bank/stored_bank.h\"

namespace quorvel::bank {

// ISO C++ promises string literals of 65536 characters only; g++ takes longer ones.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored \"-Woverlength-strings\"
#endif

std::string_view storedBankText() {
  static constexpr std::string_view kItemText = R\"${delimiter}(${itemText})${delimiter}\";
  return kItemText;
}

}  // namespace quorvel::bank
")

file(WRITE "${OUTPUT}" "${source}")
