#include "data_transfer/ZKPV3BatchReply.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "base/DispatchQueue.h"
#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "data_provider/ZKPV3ResponseProcessor.h"

namespace {

// JSON's whitespace: base::isAsciiSpace also takes \v and \f, which the reader refuses.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes a scan stops at: inside a container, quotes and brackets; inside a string, the quote and the
// backslash.
enum : std::uint8_t { kInContainer = 1, kInString = 2 };
constexpr std::array<std::uint8_t, 256> kStops = [] {
    std::array<std::uint8_t, 256> stops{};
    for (unsigned char c : {'{', '}', '[', ']'}) stops[c] = kInContainer;
    stops['"'] = kInContainer | kInString;
    stops['\\'] = kInString;
    return stops;
}();

// A cursor over JSON text that finds where values end; what lies inside them is left to the reader.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at >= text.size(); }
    void skipSpace() {
        while (!done() && isSpace(text[at])) ++at;
    }
    bool take(char c) {
        if (done() || text[at] != c) return false;
        ++at;
        return true;
    }
    void skipTo(std::uint8_t stop) {
        // (through locals: a char read may alias `at`, which would be reloaded at every byte)
        const char* p = text.data() + at;
        const char* const end = text.data() + text.size();
        while (p < end && !(kStops[static_cast<unsigned char>(*p)] & stop)) ++p;
        at = static_cast<std::size_t>(p - text.data());
    }
    // After the opening quote: past the closing one. `escaped` tells whether a backslash came up.
    bool skipString(bool& escaped) {
        for (;;) {
            skipTo(kInString);
            if (done()) return false;
            if (text[at++] == '"') return true;
            escaped = true;
            if (done()) return false;
            ++at;  // (the escaped character)
        }
    }
    // Past one value; `depth` is the deepest nesting inside it.
    bool skipValue(int& depth) {
        depth = 0;
        if (done()) return false;
        const char first = text[at];
        bool escaped = false;
        if (first == '"') {
            ++at;
            return skipString(escaped);
        }
        if (first != '{' && first != '[') {
            const std::size_t start = at;
            while (!done() && !isSpace(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']')
                ++at;
            return at > start;
        }
        int open = 0;
        for (;;) {
            skipTo(kInContainer);
            if (done()) return false;
            const char c = text[at++];
            if (c == '"') {
                if (!skipString(escaped)) return false;
            } else if (c == '{' || c == '[') {
                depth = std::max(depth, ++open);
            } else if (--open == 0) {
                return true;
            }
        }
    }
};

// Reads items side by side: the calling thread and helpers on the global queue take the next unread item
// in turn, and the caller waits only for items already being read, so no queued helper is waited for.
class ParallelRead {
public:
    explicit ParallelRead(std::vector<std::string_view> items)
        : items_(std::move(items)), results_(items_.size()) {}

    static std::optional<base::Array> run(std::vector<std::string_view> items) {
        auto read = std::make_shared<ParallelRead>(std::move(items));
        const std::size_t helpers = std::min<std::size_t>(
            read->items_.size() - 1, base::Thread::processorCount() - 1);
        auto queue = base::DispatchQueue::global(base::DispatchQueue::Priority::Default);
        for (std::size_t i = 0; i < helpers; ++i) queue->async([read] { read->work(); });
        read->work();
        {
            std::unique_lock lock(read->mutex_);
            read->finished_.wait(lock, [&] { return read->done_ == read->items_.size(); });
        }
        base::Array out;
        out.reserve(read->results_.size());
        for (auto& result : read->results_) {
            if (!result) return std::nullopt;
            out.push_back(std::move(*result));
        }
        return out;
    }

private:
    void work() {
        for (;;) {
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= items_.size()) return;
            // (an item may be any value, as inside the array; one that cannot be read leaves the whole read
            // to the caller)
            try {
                if (auto item = base::JSON::read(items_[i], base::JSON::Options{.allowFragments = true}))
                    results_[i] = std::move(*item);
            } catch (const std::exception&) {
            }
            std::lock_guard lock(mutex_);
            if (++done_ == items_.size()) finished_.notify_all();
        }
    }

    std::vector<std::string_view> items_;
    std::vector<std::optional<base::Value>> results_;  // each written by the one thread that took it
    std::atomic<std::size_t> next_{0};
    base::Mutex mutex_;
    std::condition_variable_any finished_;
    std::size_t done_ = 0;  // under mutex_
};

}  // namespace

std::optional<ZKPV3BatchReply::Split> ZKPV3BatchReply::split(std::string_view json, std::string_view key) {
    Scanner s{json};
    s.skipSpace();
    if (!s.take('{')) return std::nullopt;
    std::size_t arrayStart = 0, arrayEnd = 0;
    Split out;
    bool found = false;
    s.skipSpace();
    if (s.take('}')) return std::nullopt;  // no members
    for (;;) {
        s.skipSpace();
        if (!s.take('"')) return std::nullopt;
        const std::size_t nameStart = s.at;
        bool escaped = false;
        if (!s.skipString(escaped) || escaped) return std::nullopt;  // (an escaped name could spell the key)
        const std::string_view name = json.substr(nameStart, s.at - 1 - nameStart);
        s.skipSpace();
        if (!s.take(':')) return std::nullopt;
        s.skipSpace();
        if (name == key) {
            if (found) return std::nullopt;  // the last one would win
            found = true;
            arrayStart = s.at;
            if (!s.take('[')) return std::nullopt;
            s.skipSpace();
            if (s.take(']')) return std::nullopt;  // no items
            for (;;) {
                const std::size_t itemStart = s.at;
                int depth = 0;
                if (!s.skipValue(depth) || depth >= kMaxItemDepth) return std::nullopt;
                out.items.push_back(json.substr(itemStart, s.at - itemStart));
                s.skipSpace();
                if (s.take(']')) break;
                if (!s.take(',')) return std::nullopt;
                s.skipSpace();
            }
            arrayEnd = s.at;
        } else {
            int depth = 0;
            if (!s.skipValue(depth)) return std::nullopt;
        }
        s.skipSpace();
        if (s.take('}')) break;
        if (!s.take(',')) return std::nullopt;
    }
    s.skipSpace();
    if (!found || !s.done() || out.items.size() < 2) return std::nullopt;
    out.skeleton.reserve(arrayStart + 2 + (json.size() - arrayEnd));
    out.skeleton.append(json.substr(0, arrayStart)).append("[]").append(json.substr(arrayEnd));
    return out;
}

std::optional<base::Value> ZKPV3BatchReply::readSplit(std::string_view json) {
    auto split = ZKPV3BatchReply::split(json, ZKP_V3_BATCH_ITEM_RESPONSE);
    if (!split) return std::nullopt;
    auto whole = base::JSON::read(split->skeleton);
    if (!whole) return std::nullopt;
    base::Dictionary* reply = whole->asDictionary();
    base::Value* slot = reply ? reply->find(ZKP_V3_BATCH_ITEM_RESPONSE) : nullptr;
    if (!slot || !slot->asArray() || !slot->asArray()->empty()) return std::nullopt;
    auto items = ParallelRead::run(std::move(split->items));
    if (!items) return std::nullopt;
    *slot = base::Value(std::move(*items));
    return std::move(*whole);
}

std::expected<base::Value, base::Error> ZKPV3BatchReply::read(std::string_view json) {
    if (json.size() >= kSplitBytes)
        if (auto value = readSplit(json)) return std::move(*value);
    return base::JSON::read(json);
}
