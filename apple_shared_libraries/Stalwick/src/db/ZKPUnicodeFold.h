#pragma once

#include <string>
#include <string_view>

// The case and diacritic fold of SQLite's unicode61 full-text tokenizer with diacritic removal, taken
// from the linked SQLite itself: on first use every code point up to U+1FFFF goes through that
// tokenizer once and the result is kept as a table. Characters above U+1FFFF stay as they are.
namespace ZKPUnicodeFold {

// False when the linked SQLite has no unicode61 tokenizer to learn from (the table is then empty).
bool available();

// Folds UTF-8 text, decoding it as SQLite's own reader does: a byte below 0xC0 is one character (a stray
// continuation byte reads as its own value), a lead byte takes the continuation bytes that follow, and a
// decoded value below 0x80, a surrogate, U+FFFE or U+FFFF becomes U+FFFD. Appends to `out`.
void fold(std::string_view text, std::string& out);

// The folded code point of one character; 0 when the tokenizer drops it.
char32_t foldCodePoint(char32_t c);

}  // namespace ZKPUnicodeFold
