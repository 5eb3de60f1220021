/*
 * Turns the bytes of a strings table, entries such as "key" = "value"; or key;, into a Dictionary
 * of text keys and values. The input is first brought to checked UTF-8, whatever its encoding, so
 * the parser handles one form and can scan byte by byte. A single forward pass then reads entry
 * after entry, sharing one cursor and one line counter between its methods. The first failure ends
 * the work and returns an error naming a line, and no partly filled table comes back.
 */
#include "base/StringsTable.h"
#include "base/Ascii.h"
#include "base/Strings.h"

#include <cctype>
#include <string>

namespace base {

namespace {

Error tableError(std::string message, int line) {
    std::string text = message + " at line " + std::to_string(line) + ".";
    return Error(std::string(kStringsTableErrorDomain), kStringsTableReadCorruptError,
                 Dictionary{{std::string(kLocalizedDescriptionKey), Value(text)},
                            {std::string(kStringsTableLineKey), Value(line)}});
}


// Expects the byte order mark to be gone already; n counts bytes, not units. The odd-length test
// must come before the loop, because unit(i) also reads the byte at i + 1.
std::expected<std::string, Error> fromUTF16(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    std::string out;
    out.reserve(n / 2);
    int line = 1;
    if (n % 2) return std::unexpected(tableError("Damaged UTF-16 text (odd number of bytes)", line));
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(p[i]) << 8) | p[i + 1] : (std::uint32_t(p[i + 1]) << 8) | p[i];
    };
    for (std::size_t i = 0; i < n; i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // Zero stands in for a missing unit at the end of the data; it lies outside the low
            // surrogate range, so a cut-off pair fails the same test as a wrong one.
            std::uint32_t low = i + 2 < n ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return std::unexpected(tableError("Damaged UTF-16 text (unpaired surrogate)", line));
            // For the units D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::unexpected(tableError("Damaged UTF-16 text (unpaired surrogate)", line));
        }
        if (u == '\n') ++line;
        appendUtf8(out, u);
    }
    return out;
}

// The line of the first byte that is no valid UTF-8, or 0 when the text is valid.
int invalidUTF8Line(std::string_view s) {
    int line = 1;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') ++line;
        // The lead byte's high bits give the sequence length; a stray continuation byte or
        // anything from 0xF8 up gives 0 and is rejected.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return line;
        std::uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return line;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values written in more bytes than they need, as well as surrogates and values
        // past the Unicode range. C0 AF, for instance, decodes to 0x2F, which belongs in one byte.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return line;
        i += len;
    }
    return 0;
}

bool isUnquotedChar(char c) {
    return isAsciiAlnum(c) || c == '_' || c == '$' || c == '+' || c == '-' ||
           c == '/' || c == ':' || c == '.';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Good for one run, since the cursor is never reset. It only views the text, which must outlive
// it.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    [[nodiscard]] std::expected<Dictionary, Error> run() {
        Dictionary table;
        while (true) {
            if (auto e = skipSpace()) return std::unexpected(*e);
            if (i_ >= s_.size()) return table;
            // token() reads the current byte without a bounds check, so the end of the text has to
            // be ruled out before each call.
            auto key = token();
            if (!key) return std::unexpected(key.error());
            if (auto e = skipSpace()) return std::unexpected(*e);
            if (i_ >= s_.size()) return std::unexpected(tableError("Missing ';'", line_));
            std::string value;
            if (s_[i_] == ';') {
                // A key with no value stands for itself. It is copied, not moved, because the key
                // is still needed for the insertion below.
                value = *key;
            } else if (s_[i_] == '=') {
                ++i_;
                if (auto e = skipSpace()) return std::unexpected(*e);
                if (i_ >= s_.size()) return std::unexpected(tableError("Missing value", line_));
                auto v = token();
                if (!v) return std::unexpected(v.error());
                value = std::move(*v);
                if (auto e = skipSpace()) return std::unexpected(*e);
                if (i_ >= s_.size() || s_[i_] != ';') return std::unexpected(tableError("Missing ';'", line_));
            } else {
                return std::unexpected(unexpected());
            }
            ++i_;  // ';'
            table.set(std::move(*key), Value(std::move(value)));
        }
    }

private:
    Error unexpected() const {
        std::string c = s_[i_] == '\n' ? "line break" : "character \u2018" + std::string(1, s_[i_]) + "\u2019";
        return tableError("Unexpected " + c, line_);
    }

    // Reaching the end of the text is no error here, so callers test for it themselves; only an
    // unclosed block comment fails.
    std::optional<Error> skipSpace() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*') {
                int start = line_;
                auto end = s_.find("*/", i_ + 2);
                if (end == std::string_view::npos) return tableError("Unterminated comment starting", start);
                // The jump to the comment's end would skip its line breaks, so they are counted
                // here. A line comment stops in front of its break and leaves it to the first
                // branch.
                for (std::size_t k = i_; k < end; ++k)
                    if (s_[k] == '\n') ++line_;
                i_ = end + 2;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (static_cast<unsigned char>(c) == 0xC2 && i_ + 1 < s_.size() &&
                       static_cast<unsigned char>(s_[i_ + 1]) == 0xA0) {
                i_ += 2;  // no-break space
            } else {
                break;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::expected<std::string, Error> token() {
        if (s_[i_] == '"') return quoted();
        std::size_t start = i_;
        while (i_ < s_.size() && isUnquotedChar(s_[i_])) ++i_;
        if (i_ == start) return std::unexpected(unexpected());
        return std::string(s_.substr(start, i_ - start));
    }

    // Starts on the opening quote and leaves the cursor just past the closing one. Raw line breaks
    // are allowed inside, and an unclosed string is reported at the line where it began.
    [[nodiscard]] std::expected<std::string, Error> quoted() {
        int start = line_;
        ++i_;
        std::string out;
        std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
        // Has to run before other text is appended, so that the replacement for an unpaired half
        // lands in its place: \UD83Dx gives U+FFFD, then x.
        auto flushHigh = [&] {
            if (pendingHigh) appendUtf8(out, 0xFFFD);
            pendingHigh = 0;
        };
        while (true) {
            if (i_ >= s_.size()) return std::unexpected(tableError("Unterminated string starting", start));
            char c = s_[i_++];
            if (c == '"') break;
            if (c != '\\') {
                flushHigh();
                if (c == '\n') ++line_;
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return std::unexpected(tableError("Unterminated string starting", start));
            char e = s_[i_++];
            if (e == 'U' || e == 'u') {
                std::uint32_t u = 0;
                int digits = 0;
                // Takes one to four digits and leaves the rest as text: \U00411 gives "A" followed
                // by "1".
                while (digits < 4 && i_ < s_.size() && hexValue(s_[i_]) >= 0) {
                    u = u * 16 + static_cast<std::uint32_t>(hexValue(s_[i_++]));
                    ++digits;
                }
                if (digits == 0) return std::unexpected(tableError("Damaged \\U escape", line_));
                if (u >= 0xD800 && u <= 0xDBFF) {
                    flushHigh();
                    pendingHigh = u;
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    if (pendingHigh) appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
                    else appendUtf8(out, 0xFFFD);
                    pendingHigh = 0;
                } else {
                    flushHigh();
                    appendUtf8(out, u);
                }
                continue;
            }
            flushHigh();
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'a': out += '\a'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'v': out += '\v'; break;
                case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                    // Up to three octal digits in all: \101 goes 1, 8, 65 and gives "A".
                    std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                    for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                        v = v * 8 + static_cast<std::uint32_t>(s_[i_++] - '0');
                    // The value is taken as a code point, not a raw byte, so \351 (233) becomes
                    // the two UTF-8 bytes of U+00E9. The mask cuts larger values to eight bits:
                    // \777 gives 255.
                    appendUtf8(out, v & 0xFF);
                    break;
                }
                case '\n': ++line_; out += '\n'; break;
                default: out += e; break;  // \" \' \\ and any other character stand for themselves
            }
        }
        // Covers a string that ends right after a high surrogate escape.
        flushHigh();
        return out;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
};

}  // namespace

// The byte order mark picks the decoder, and text without one is read as UTF-8. Empty data gives
// an empty table.
std::expected<Dictionary, Error> StringsTable::parse(const Data& data) {
    const std::uint8_t* p = data.bytes();
    std::size_t n = data.length();
    std::string utf8;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        auto t = fromUTF16(p + 2, n - 2, false);
        if (!t) return std::unexpected(t.error());
        utf8 = std::move(*t);
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        auto t = fromUTF16(p + 2, n - 2, true);
        if (!t) return std::unexpected(t.error());
        utf8 = std::move(*t);
    } else {
        std::string_view v = data.view();
        if (v.starts_with("\xEF\xBB\xBF")) v.remove_prefix(3);
        if (int line = invalidUTF8Line(v)) return std::unexpected(tableError("Damaged UTF-8 text", line));
        utf8 = std::string(v);
    }
    return Parser(utf8).run();
}

}  // namespace base
