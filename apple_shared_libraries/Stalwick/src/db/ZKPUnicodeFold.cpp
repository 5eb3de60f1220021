#include "db/ZKPUnicodeFold.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "base/Format.h"
#include "db/ZKPFtsTokenizer.h"
#include "utilities/ZKPLogger.h"

namespace ZKPUnicodeFold {

namespace {

constexpr char32_t kTableEnd = 0x20000;
constexpr char32_t kReplacement = 0xFFFD;
// A table entry for a character that the tokenizer drops.
constexpr char32_t kDropped = 0xFFFFFFFF;
// Separator characters made token characters per tokenizer in the second pass; the tokenizer inserts
// each into a sorted list, so the chunks stay small.
constexpr std::size_t kSeparatorChunk = 512;

void appendCodePoint(std::string& out, char32_t c) {
    if (c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// One character of SQLite's UTF-8 reading at p (p < end); advances p.
char32_t readCharacter(const unsigned char*& p, const unsigned char* end) {
    std::uint32_t c = *p++;
    if (c < 0xC0) return c;
    // The lead byte's payload bits: 5 for 110xxxxx, 4 for 1110xxxx, 3 for 11110xxx, 2 for 111110xx,
    // 1 for 1111110x, none for 0xFE and 0xFF.
    if (c < 0xE0) c &= 0x1F;
    else if (c < 0xF0) c &= 0x0F;
    else if (c < 0xF8) c &= 0x07;
    else if (c < 0xFC) c &= 0x03;
    else if (c < 0xFE) c &= 0x01;
    else c = 0;
    while (p < end && (*p & 0xC0) == 0x80) c = (c << 6) + (*p++ & 0x3F);
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) return kReplacement;
    return c;
}

bool learnable(char32_t c) { return c >= 0x80 && (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF; }

// The unicode61 module of the linked SQLite, from a private connection.
const ZKPFtsTokenizerModule* unicode61Module() {
    sqlite3* db = nullptr;
    const ZKPFtsTokenizerModule* module = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 1, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT fts3_tokenizer('unicode61')", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_bytes(statement, 0) == static_cast<int>(sizeof(module))) {
            std::memcpy(&module, sqlite3_column_blob(statement, 0), sizeof(module));
        }
        // Finalising answers the step's error again, which the check above already saw.
        (void)sqlite3_finalize(statement);
    }
    // The module is SQLite's own static object: it outlives the connection.
    if (db && sqlite3_close(db) != SQLITE_OK) module = nullptr;
    return module;
}

// Runs the characters through a tokenizer made with the arguments, each as the token "a" + character
// followed by a blank, and stores the fold of every character the token covers. Answers the characters
// that ended their token (separators for these arguments); false in `ok` when the tokenizer failed.
std::vector<char32_t> learn(const ZKPFtsTokenizerModule* module, const std::vector<const char*>& arguments,
                            const std::vector<char32_t>& characters, std::vector<char32_t>& table, bool& ok) {
    std::vector<char32_t> separators;
    ok = false;
    std::string text;
    std::vector<int> starts;  // offset of each "a"
    std::vector<int> ends;    // offset after each character
    for (char32_t c : characters) {
        starts.push_back(static_cast<int>(text.size()));
        text.push_back('a');
        appendCodePoint(text, c);
        ends.push_back(static_cast<int>(text.size()));
        text.push_back(' ');
    }
    ZKPFtsTokenizer* tokenizer = nullptr;
    if (module->create(static_cast<int>(arguments.size()), arguments.data(), &tokenizer) != SQLITE_OK) return separators;
    tokenizer->module = module;
    ZKPFtsTokenizerCursor* cursor = nullptr;
    if (module->open(tokenizer, text.data(), static_cast<int>(text.size()), &cursor) != SQLITE_OK) {
        (void)module->destroy(tokenizer);  // only frees
        return separators;
    }
    cursor->tokenizer = tokenizer;
    std::vector<bool> covered(characters.size(), false);
    std::size_t i = 0;
    const char* token = nullptr;
    int bytes = 0, start = 0, end = 0, position = 0;
    int rc;
    while ((rc = module->next(cursor, &token, &bytes, &start, &end, &position)) == SQLITE_OK) {
        while (i < starts.size() && starts[i] < start) ++i;
        if (i == starts.size() || starts[i] != start || end != ends[i]) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(token);
        const unsigned char* tokenEnd = p + bytes;
        if (bytes < 1 || *p != 'a') continue;
        ++p;
        table[characters[i]] = p == tokenEnd ? kDropped : readCharacter(p, tokenEnd);
        covered[i] = true;
    }
    (void)module->close(cursor);      // only frees
    (void)module->destroy(tokenizer);  // only frees
    if (rc != SQLITE_DONE) return separators;
    for (std::size_t k = 0; k < characters.size(); ++k)
        if (!covered[k]) separators.push_back(characters[k]);
    ok = true;
    return separators;
}

struct Table {
    std::vector<char32_t> fold;  // empty when nothing could be learnt
};

const Table& table() {
    static const Table t = [] {
        Table out;
        const ZKPFtsTokenizerModule* module = unicode61Module();
        if (!module) {
            ZKPLogError("the linked SQLite has no unicode61 tokenizer", "ZKPUnicodeFold");
            return out;
        }
        std::vector<char32_t> fold(kTableEnd);
        for (char32_t c = 0; c < kTableEnd; ++c) fold[c] = c;
        for (char32_t c = 'A'; c <= 'Z'; ++c) fold[c] = c + ('a' - 'A');
        std::vector<char32_t> characters;
        for (char32_t c = 0x80; c < kTableEnd; ++c)
            if (learnable(c)) characters.push_back(c);
        bool ok = false;
        const std::vector<const char*> plain{"remove_diacritics=1"};
        const std::vector<char32_t> separators = learn(module, plain, characters, fold, ok);
        if (!ok) {
            ZKPLogError("the unicode61 tokenizer failed", "ZKPUnicodeFold");
            return out;
        }
        // Separators fold too: make them token characters, a chunk at a time.
        for (std::size_t from = 0; from < separators.size(); from += kSeparatorChunk) {
            const std::vector<char32_t> chunk(separators.begin() + static_cast<std::ptrdiff_t>(from),
                                              separators.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min(separators.size(), from + kSeparatorChunk)));
            std::string tokenChars = "tokenchars=";
            for (char32_t c : chunk) appendCodePoint(tokenChars, c);
            const std::vector<const char*> arguments{"remove_diacritics=1", tokenChars.c_str()};
            (void)learn(module, arguments, chunk, fold, ok);  // what stays a separator keeps itself
            if (!ok) {
                ZKPLogError("the unicode61 tokenizer failed", "ZKPUnicodeFold");
                return out;
            }
        }
        out.fold = std::move(fold);
        return out;
    }();
    return t;
}

}  // namespace

bool available() { return !table().fold.empty(); }

char32_t foldCodePoint(char32_t c) {
    const auto& fold = table().fold;
    if (c >= fold.size()) {
        if (fold.empty() && c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        return c;
    }
    const char32_t f = fold[c];
    return f == kDropped ? 0 : f;
}

void fold(std::string_view text, std::string& out) {
    const auto& fold = table().fold;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            const char c = static_cast<char>(*p++);
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
            continue;
        }
        char32_t c = readCharacter(p, end);
        if (c < fold.size()) {
            c = fold[c];
            if (c == kDropped) continue;
        }
        appendCodePoint(out, c);
    }
}

}  // namespace ZKPUnicodeFold
