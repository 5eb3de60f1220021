#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "base/detail/ValuePool.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <tuple>
#include <cmath>
#include <algorithm>
#include <optional>
#include <vector>
#include <system_error>

namespace base {
namespace {

// The on-demand front end is compiled for the baseline CPU, but its parser takes stage 1 (structure and
// UTF-8 checks) and string unescaping from simdjson's run-time selected kernel (haswell on AVX2 machines);
// what is left here is scalar work either way.
namespace od = simdjson::ondemand;

// Containers nest at most this deep: the reader recurses once per level, and the on-demand parser does
// not stop a deeper document itself (a long run of "[" would overflow the stack).
constexpr int kMaximumDepth = 512;

Error readError(std::string message, std::optional<std::size_t> offset) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey),
             std::string("The data couldn\u2019t be read because it isn\u2019t in the correct format."));
    info.set(std::string(kJSONErrorMessageKey), std::move(message));
    if (offset) info.set(std::string(kJSONErrorOffsetKey), static_cast<std::int64_t>(*offset));
    return Error(std::string(kJSONErrorDomain), JSON::kReadCorruptError, std::move(info));
}

Error writeError(std::string message) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey), std::move(message));
    return Error(std::string(kJSONErrorDomain), JSON::kWriteInvalidError, std::move(info));
}


}  // namespace

namespace detail {
struct DictionaryAccess {
    // A dictionary value whose block has room for its first `capacity` entries.
    static constexpr std::size_t blockSize(std::uint32_t capacity) {
        return sizeof(Dictionary) + capacity * sizeof(Dictionary::Entry);
    }
    // `block` is of blockSize(capacity) bytes, from the value pool.
    static Value make(std::uint32_t capacity, void* block, Dictionary*& dictionary) {
        dictionary = ::new (block) Dictionary();
        if (capacity != 0) {
            dictionary->inlineCapacity_ = capacity;
            dictionary->capacity_ = capacity;
            dictionary->entries_ = dictionary->inlineEntries();
        }
        Value value;
        value.u_.p = dictionary;
        value.tag_ = Value::Type::Dictionary;
        return value;
    }
    // Whether the dictionary's entries moved out of its block (it was given more members than the block
    // had room for) and it keeps no index.
    static bool outgrewBlock(const Dictionary& d) {
        return d.index_ == nullptr && d.entries_ != nullptr &&
               d.entries_ != reinterpret_cast<const Dictionary::Entry*>(&d + 1);
    }
    // Moves such a dictionary into `block`, of blockSize(its size): the grown entries and the block they
    // left would otherwise both stay with the tree.
    static void refit(Value& value, Dictionary*& dictionary, void* block) {
        const std::uint32_t size = dictionary->size_;
        Dictionary* fitted = nullptr;
        Value moved = make(size, block, fitted);
        for (std::uint32_t i = 0; i < size; ++i)
            ::new (fitted->entries_ + i) Dictionary::Entry(std::move(dictionary->entries_[i]));
        fitted->size_ = size;
        fitted->keyBits_ = dictionary->keyBits_;
        value = std::move(moved);  // frees the old dictionary, its grown entries and its block
        dictionary = fitted;
    }
    // A null value appended under a key known to be absent, to be read into in place.
    // `bit` is the key's keyBit.
    [[gnu::always_inline]] static Value& emplace(Dictionary& d, std::string_view key, bool padded,
                                                 std::uint64_t bit) {
        if (d.size_ == d.capacity_ || d.size_ >= kIndexedSize) [[unlikely]] {
            d.append(key, Value());
            return d.entries_[d.size_ - 1].second;
        }
        Dictionary::Entry* entry = ::new (d.entries_ + d.size_) Dictionary::Entry();
        ++d.size_;
        d.keyBits_ |= bit;
        assignText(entry->first, key, padded);
        return entry->second;
    }
    // The entry of `key` in a dictionary that keeps an index: found, or appended as a null value, with
    // the key's hash worked out once for both.
    static Value& findOrEmplaceIndexed(Dictionary& d, std::string_view key, bool padded) {
        const std::uint32_t mask = d.indexSlots_ - 1;
        std::size_t slot = std::hash<std::string_view>()(key) & mask;
        for (; d.index_[slot] != 0; slot = (slot + 1) & mask) {
            Dictionary::Entry& entry = d.entries_[d.index_[slot] - 1];
            if (entry.first == key) return entry.second;
        }
        if (d.size_ == d.capacity_ || (d.size_ + 1) * 2u > d.indexSlots_) {
            d.append(key, Value());  // grows the entries or the index
            return d.entries_[d.size_ - 1].second;
        }
        Dictionary::Entry* entry = ::new (d.entries_ + d.size_) Dictionary::Entry();
        assignText(entry->first, key, padded);
        d.index_[slot] = ++d.size_;
        d.keyBits_ |= Dictionary::keyBit(key);
        return entry->second;
    }
    static bool indexed(const Dictionary& d) { return d.index_ != nullptr; }
    static std::uint64_t keyBit(std::string_view key) { return Dictionary::keyBit(key); }
    static bool mayHold(const Dictionary& d, std::uint64_t bit) { return (d.keyBits_ & bit) != 0; }
    // `block` is a block of the value pool for a std::string.
    [[gnu::always_inline]] static void setString(Value& out, std::string_view text, bool padded,
                                                 void* block) {
        std::string* s = ::new (block) std::string();
        try {
            assignText(*s, text, padded);
        } catch (...) {
            poolDelete(s);
            throw;
        }
        out.u_.p = s;
        out.tag_ = Value::Type::String;
    }
    // The reader's values go into slots that hold nothing yet (null): nothing to release first.
    [[gnu::always_inline]] static void put(Value& out, Value&& v) {
        out.u_ = v.u_;
        out.tag_ = std::exchange(v.tag_, Value::Type::Null);
    }
    // When `padded` (the text lies in the padded document), the 16 bytes from its start may be read:
    // short text goes into the string's own 16-byte buffer with one fixed-size copy instead of a call.
    [[gnu::always_inline]] static void assignText(std::string& s, std::string_view text, bool padded) {
        static_assert(sizeof(std::string) >= 32);
        if (padded && text.size() < kLocalCapacity) {
            s.resize_and_overwrite(text.size(), [&](char* p, std::size_t n) {
                std::memcpy(p, text.data(), kLocalCapacity);
                return n;
            });
        } else if (text.size() < kLocalCapacity) {
            s.assign(text);
        } else {
            // Made at its length: assign() would double the in-place capacity (a 19-byte text would take
            // a block of 31).
            s = std::string(text);
        }
    }
    static constexpr std::size_t kLocalCapacity = 16;  // libstdc++'s in-place buffer, terminator included
    // Past this many entries a dictionary keeps an index, which append() maintains.
    static constexpr std::uint32_t kIndexedSize = 16;
};
}  // namespace detail

namespace {

// Blocks of the value pool for one read of a large document, handed out in ascending address order.
// The pool gives back first the blocks freed last, so a tree read from the blocks of one freed before
// it is laid out from high addresses to low, and every other tree in a series is. Walking such a tree
// (building and freeing it) runs against the processor's prefetch and takes twice as long once the tree
// is larger than the caches. Here each size class takes a window of blocks from the pool, a run that
// goes one way over at most kSpan bytes, and hands them out lowest first: the blocks of consecutive
// values then ascend, and the windows of all classes cover the same stretch of the tree the blocks came
// from, so that a record's blocks stay as close together as they were.
class AscendingBlocks {
public:
    [[gnu::always_inline]] void* allocate(std::size_t size) {
        if (size > detail::kPoolLargest) [[unlikely]]
            return detail::poolAllocate(size);
        const std::size_t cls = (size - 1) / detail::kPoolGranule;
        Lane* lane = lanes_[cls].get();
        if (!lane || lane->next == lane->end) [[unlikely]]
            lane = refill(cls);
        return lane->blocks[lane->next++];
    }

    // Gives the blocks not handed out back to the pool.
    void release() noexcept {
        for (std::size_t cls = 0; cls < detail::kPoolClasses; ++cls) {
            Lane* lane = lanes_[cls].get();
            if (!lane) continue;
            const std::size_t size = (cls + 1) * detail::kPoolGranule;
            for (std::uint32_t i = lane->next; i < lane->end; ++i) detail::poolFree(lane->blocks[i], size);
            if (lane->carried) detail::poolFree(lane->carried, size);
            lane->carried = nullptr;
            lane->next = lane->end = 0;
            lane->window = kFirstWindow;
        }
    }

private:
    static constexpr std::uint32_t kWindow = 2048;
    static constexpr std::uint32_t kFirstWindow = 32;  // doubled at each refill: a rare class takes few
    static constexpr std::uint32_t kShortestRun = 16;  // a window holds at least this many, however they lie
    static constexpr std::ptrdiff_t kSpan = 128 << 10;  // the most a run reaches from its first block
    static constexpr std::ptrdiff_t kGap = 4 << 10;  // a step this long ends a run
    static constexpr std::uint32_t kAhead = 64;  // blocks asked for ahead of the one taken

    struct Lane {
        void* blocks[kWindow];
        std::uint32_t next = 0;
        std::uint32_t end = 0;
        std::uint32_t window = kFirstWindow;
        void* carried = nullptr;  // taken from the pool for the next window
    };
    std::unique_ptr<Lane> lanes_[detail::kPoolClasses];

    [[gnu::noinline]] Lane* refill(std::size_t cls) {
        const std::size_t size = (cls + 1) * detail::kPoolGranule;
        if (!lanes_[cls]) lanes_[cls] = std::make_unique<Lane>();
        Lane& lane = *lanes_[cls];
        lane.next = lane.end = 0;
        // The run being taken: where it started, its last block and step.
        char* start = static_cast<char*>(lane.carried ? std::exchange(lane.carried, nullptr)
                                                      : detail::poolAllocate(size));
        lane.blocks[lane.end++] = start;
        char* last = start;
        std::ptrdiff_t direction = 0;
        std::uint32_t falls = 0;  // steps down among the window's
        while (lane.end < lane.window) {
            char* here = static_cast<char*>(detail::poolAllocate(size));  // (on a throw, release() frees)
            const std::ptrdiff_t step = here - last;
            if (step > kGap || step < -kGap || (direction != 0 && (step ^ direction) < 0) ||
                here - start > kSpan || start - here > kSpan) {
                if (lane.end >= kShortestRun) {
                    lane.carried = here;
                    break;
                }
                start = here;  // a short run: the window goes on with another
                direction = 0;
            } else {
                falls += step < 0;
                direction = step;
            }
            // A free list goes on as it went when the tree it came from was laid out in order: the block
            // kAhead on lies about as far on as the one kAhead back.
            const char* behind =
                static_cast<const char*>(lane.blocks[lane.end >= kAhead ? lane.end - kAhead : 0]);
            __builtin_prefetch(here + (here - behind));
            lane.blocks[lane.end++] = here;
            last = here;
        }
        if (falls * 2 > lane.end) std::reverse(lane.blocks, lane.blocks + lane.end);
        lane.window = std::min(lane.window * 2, kWindow);
        return &lane;
    }
};

// What one read needs besides the tree: the parser, the padded copy of the input and the stacks
// of members not yet in their container. Kept from one document to the next.
struct Workspace {
    static constexpr std::uintptr_t kPageSize = 4096;  // the smallest page of the machines we run on
    od::parser parser;
    std::unique_ptr<char[]> buffer;
    std::size_t bufferSize = 0;
    std::vector<Value> values;
    std::unique_ptr<AscendingBlocks> blocks;  // for documents of kOrderedDocument and more

    simdjson::padded_string_view pad(std::string_view text) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // The parser reads into the padding but ignores what it holds; bytes up to the end of the page
        // of the last byte can be read whatever owns them, so text that ends that far from a page end
        // is read where it is. (Sanitizers would report those reads.)
        if (!text.empty()) {
            const auto last = reinterpret_cast<std::uintptr_t>(text.data() + text.size() - 1);
            if (last % kPageSize + simdjson::SIMDJSON_PADDING < kPageSize)
                return simdjson::padded_string_view(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING);
        }
#endif
        const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (bufferSize < needed) {
            buffer.reset();
            buffer.reset(new char[needed]);
            bufferSize = needed;
        }
        if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());  // an empty view may have no data
        std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view(buffer.get(), text.size(), bufferSize);
    }

    // A stack that grew past this for a very wide document is given back.
    std::size_t retainedStackBytes = 4 << 20;

    void finish() {
        values.clear();
        if (values.capacity() * sizeof(Value) > retainedStackBytes) std::vector<Value>().swap(values);
    }
};

// The first '"' or '\\' at or after `p`, eight bytes at a time: within a string of a padded, checked
// document one of them always comes before the end of the padding.
const char* stringEnd(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    for (;; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t quotes = word ^ (kOnes * '"');
        const std::uint64_t slashes = word ^ (kOnes * '\\');
        // The lowest flagged byte of each is exact (borrows only flag bytes above a match).
        const std::uint64_t found = (((quotes - kOnes) & ~quotes) | ((slashes - kOnes) & ~slashes)) & kHighs;
        if (found) return p + (__builtin_ctzll(found) >> 3);
    }
}

// How many of the eight bytes (first byte lowest) are ASCII digits before the first that is not.
inline std::size_t leadingDigits(std::uint64_t word) {
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t kDigitNibbles = 0x3030303030303030ULL;
    // A byte is a digit when its high nibble is 3 and stays 3 with 6 added. A carry out of a byte
    // (one of 0xFA and above, no digit) changes only the bytes after it.
    const std::uint64_t other = ((word & kHighNibbles) ^ kDigitNibbles) |
                                (((word + 0x0606060606060606ULL) & kHighNibbles) ^ kDigitNibbles);
    return other ? static_cast<std::size_t>(__builtin_ctzll(other)) >> 3 : 8;
}

// The value of the first `n` (1 to 8) bytes of `word`, all digits.
inline std::uint64_t digitsValue(std::uint64_t word, std::size_t n) {
    // The digits moved to the top of the word, under leading zeros.
    std::uint64_t v = (word & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - n));
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

constexpr std::uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

class Reader {
public:
    Reader(const char* base, JSON::Options options, Workspace& work, AscendingBlocks* blocks)
        : base_(base), options_(options), work_(work), blocks_(blocks) {}

    // The failure's message; the offset is looked up by the caller.
    std::string message;

    // Strings, numbers and literals, most of the values, are read here from their first byte; objects
    // go through `objectValue`, and arrays, literals in other forms and what is none of these through
    // `other`.
    [[gnu::always_inline]] simdjson::error_code value(od::value v, Value& out, int depth) {
        const std::string_view token = v.raw_json_token();
        const char first = token.front();
        if (first == '"') {
            // Text without escapes is taken from the input as it stands (the parser skips it).
            const char* raw = token.data() + 1;
            const char* end = stringEnd(raw);
            if (*end == '"') [[likely]] {
                detail::DictionaryAccess::setString(
                    out, std::string_view(raw, static_cast<std::size_t>(end - raw)), true,
                    allocate(sizeof(std::string)));
                return simdjson::SUCCESS;
            }
            return escapedString(v, out);
        }
        if (first == '-' || static_cast<unsigned char>(first - '0') <= 9) return number(token, out);
        // A literal right before the next comma or bracket; any other form is checked by the parser.
        if (token.size() == 4 && std::memcmp(token.data(), "true", 4) == 0) {
            detail::DictionaryAccess::put(out, Value(true));
            return simdjson::SUCCESS;
        }
        if (token.size() == 5 && std::memcmp(token.data(), "false", 5) == 0) {
            detail::DictionaryAccess::put(out, Value(false));
            return simdjson::SUCCESS;
        }
        if (first == '{') return objectValue(v, out, depth);
        return other(v, out, depth);
    }

    // A top-level scalar (a fragment) is answered by kFragment; the caller reads it inside brackets.
    static constexpr simdjson::error_code kFragment = simdjson::SCALAR_DOCUMENT_AS_VALUE;

    simdjson::error_code document(od::document& doc, Value& out) {
        od::json_type type;
        if (auto e = doc.type().get(type)) return e;
        simdjson::error_code e = simdjson::SUCCESS;
        if (type == od::json_type::object) {
            od::object object;
            if ((e = doc.get_object().get(object))) return e;
            e = this->object(object, out, 1);
        } else if (type == od::json_type::array) {
            od::array array;
            if ((e = doc.get_array().get(array))) return e;
            e = this->array(array, out, 1);
        } else {
            if (!options_.allowFragments) {
                message = "The top-level value is no object or array, and fragments are not allowed.";
                offset = 0;
                return simdjson::INCORRECT_TYPE;
            }
            return kFragment;
        }
        if (e) return e;
        // Past the root value the document must be at its end.
        const char* rest = nullptr;
        if (doc.current_location().get(rest) == simdjson::SUCCESS) {
            message = "Unexpected text after the end of the document.";
            offset = static_cast<std::size_t>(rest - base_);
            return simdjson::TRAILING_CONTENT;
        }
        return simdjson::SUCCESS;
    }

private:
    // A block for a string or a dictionary: the pool's next one, or for a large document the next of its
    // ascending windows.
    [[gnu::always_inline]] void* allocate(std::size_t size) {
        if (blocks_) [[unlikely]]
            return blocks_->allocate(size);
        return detail::poolAllocate(size);
    }

    [[gnu::noinline]] simdjson::error_code escapedString(od::value v, Value& out) {
        std::string_view s;
        if (auto e = v.get_string().get(s)) return e;
        detail::DictionaryAccess::setString(out, s, false, allocate(sizeof(std::string)));
        return simdjson::SUCCESS;
    }

    [[gnu::noinline]] simdjson::error_code objectValue(od::value v, Value& out, int depth) {
        if (depth >= kMaximumDepth) return tooDeep(v.raw_json_token().data());
        od::object object;
        if (auto e = v.get_object().get(object)) return e;
        return this->object(object, out, depth + 1);
    }

    [[gnu::noinline]] simdjson::error_code other(od::value v, Value& out, int depth) {
        od::json_type type;
        if (auto e = v.type().get(type)) return e;
        if ((type == od::json_type::object || type == od::json_type::array) && depth >= kMaximumDepth)
            return tooDeep(v.raw_json_token().data());
        switch (type) {
            case od::json_type::object: {
                od::object object;
                if (auto e = v.get_object().get(object)) return e;
                return this->object(object, out, depth + 1);
            }
            case od::json_type::array: {
                od::array array;
                if (auto e = v.get_array().get(array)) return e;
                return this->array(array, out, depth + 1);
            }
            case od::json_type::boolean: {
                bool b;
                if (auto e = v.get_bool().get(b)) return e;
                detail::DictionaryAccess::put(out, Value(b));
                return simdjson::SUCCESS;
            }
            case od::json_type::null: {
                bool isNull = false;
                if (auto e = v.is_null().get(isNull)) return e;
                if (!isNull) return simdjson::N_ATOM_ERROR;
                detail::DictionaryAccess::put(out, Value());
                return simdjson::SUCCESS;
            }
            case od::json_type::string:
            case od::json_type::number:
                break;  // read by value()
        }
        return simdjson::TAPE_ERROR;
    }

    simdjson::error_code tooDeep(const char* at) {
        message = "The document is nested too deeply.";
        offset = static_cast<std::size_t>(at - base_);
        return simdjson::DEPTH_ERROR;
    }

    // A dictionary is built in place, sized like the last one at its depth (arrays of records repeat
    // their shape); one that outgrows that size ends in a block of its own size. Elements of arrays are
    // gathered on the workspace's stack and moved into an array of their exact size.
    simdjson::error_code object(od::object& object, Value& out, int depth) {
        std::uint32_t& hint = hints_[std::min(depth, kHintedDepth)];
        Dictionary* dictionary = nullptr;
        void* block = allocate(detail::DictionaryAccess::blockSize(hint));
        Value result = detail::DictionaryAccess::make(hint, block, dictionary);
        for (auto member : object) {
            od::field field;
            if (auto e = std::move(member).get(field)) return e;
            // A key without escapes is taken from the input as it stands.
            std::string_view key;
            const char* raw = field.key().raw();
            const char* end = stringEnd(raw);
            if (*end == '"')
                key = std::string_view(raw, static_cast<std::size_t>(end - raw));
            else if (auto e = field.unescaped_key().get(key))
                return e;
            // The value is read into its entry; of equal keys the last value wins, in the first's place.
            Value* slot;
            if (detail::DictionaryAccess::indexed(*dictionary)) [[unlikely]] {
                slot = &detail::DictionaryAccess::findOrEmplaceIndexed(*dictionary, key, key.data() == raw);
                *slot = Value();
            } else {
                // A key whose bit no earlier key has set is new: most keys need no search for an
                // earlier equal one.
                const std::uint64_t bit = detail::DictionaryAccess::keyBit(key);
                slot = detail::DictionaryAccess::mayHold(*dictionary, bit) ? dictionary->find(key) : nullptr;
                if (slot)
                    *slot = Value();
                else
                    slot = &detail::DictionaryAccess::emplace(*dictionary, key, key.data() == raw, bit);
            }
            if (auto e = value(field.value(), *slot, depth)) return e;
        }
        if (detail::DictionaryAccess::outgrewBlock(*dictionary)) [[unlikely]]
            detail::DictionaryAccess::refit(result, dictionary,
                                            allocate(detail::DictionaryAccess::blockSize(dictionary->size())));
        hint = static_cast<std::uint32_t>(std::min<std::size_t>(dictionary->size(), kLargestHint));
        detail::DictionaryAccess::put(out, std::move(result));
        return simdjson::SUCCESS;
    }

    simdjson::error_code array(od::array& array, Value& out, int depth) {
        auto& stack = work_.values;
        const std::size_t start = stack.size();
        for (auto element : array) {
            od::value v;
            if (auto e = element.get(v)) return e;
            Value item;
            if (auto e = value(v, item, depth)) return e;
            stack.push_back(std::move(item));
        }
        Array items(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(start)),
                    std::make_move_iterator(stack.end()));
        stack.resize(start);
        detail::DictionaryAccess::put(out, Value(std::move(items)));
        return simdjson::SUCCESS;
    }

    // The usual number (an integer, or an amount without exponent, of at most 18 digits, right before
    // the next comma or bracket) is read here; numberSlowly reads every number, this one included.
    [[gnu::always_inline]] simdjson::error_code number(std::string_view raw, Value& out) {
        const char* p = raw.data();
        const char* end = p + raw.size();
        const bool negative = *p == '-';
        p += negative;
        const char* intStart = p;
        std::uint64_t mantissa = 0;
        const std::size_t intDigits = digits(p, end, mantissa);
        if (intDigits - 1 >= 18 || (intDigits > 1 && *intStart == '0')) [[unlikely]]
            return numberSlowly(raw, out);
        if (p == end) {
            const auto i = static_cast<std::int64_t>(mantissa);
            detail::DictionaryAccess::put(out, Value(negative ? -i : i));
            return simdjson::SUCCESS;
        }
        if (*p != '.' || options_.numbersAsDoubles) return numberSlowly(raw, out);
        ++p;
        const std::size_t fractionDigits = digits(p, end, mantissa);
        if (fractionDigits == 0 || p != end || intDigits + fractionDigits > 18) [[unlikely]]
            return numberSlowly(raw, out);
        const auto exponent = -static_cast<std::int64_t>(fractionDigits);
        detail::DictionaryAccess::put(
            out, Value(mantissa == 0 ? Decimal() : Decimal::fromParts(mantissa, exponent, negative)));
        return simdjson::SUCCESS;
    }

    // The digits from `p` (up to `end`), eight bytes at a time: the token lies in the padded document, so
    // they can be read. Their value is added to `mantissa` (meaningful for at most 18 digits in all).
    static std::size_t digits(const char*& p, const char* end, std::uint64_t& mantissa) {
        const char* start = p;
        for (;;) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const auto n = std::min<std::size_t>(leadingDigits(word), static_cast<std::size_t>(end - p));
            if (n != 0) mantissa = mantissa * kPowersOfTen[n] + digitsValue(word, n);
            p += n;
            if (n < 8) return static_cast<std::size_t>(p - start);
        }
    }

    // Checks the number's grammar on its own text and keeps that text.
    [[gnu::noinline]] simdjson::error_code numberSlowly(std::string_view raw, Value& out) {
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
            raw.remove_suffix(1);
        const char* p = raw.data();
        const char* end = p + raw.size();
        // The digits' value is kept as they are checked; it is used only when there are at most 18.
        std::uint64_t mantissa = 0;
        auto digits = [&] { return static_cast<std::ptrdiff_t>(Reader::digits(p, end, mantissa)); };
        const bool negative = p < end && *p == '-';
        if (negative) ++p;
        const char* intStart = p;
        auto intDigits = digits();
        bool integral = true;
        bool valid = intDigits > 0 && !(intDigits > 1 && *intStart == '0');
        std::ptrdiff_t fractionDigits = 0;
        if (valid && p < end && *p == '.') {
            ++p;
            integral = false;
            fractionDigits = digits();
            valid = fractionDigits > 0;
        }
        const bool hasExponent = valid && p < end && (*p == 'e' || *p == 'E');
        if (hasExponent) {
            ++p;
            integral = false;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            valid = digits() > 0;
        }
        if (!valid || p != end) {
            message = "Invalid number \"" + std::string(raw.substr(0, 40)) + "\".";
            offset = static_cast<std::size_t>(raw.data() - base_);
            return simdjson::NUMBER_ERROR;
        }
        if (integral && intDigits <= 18) {
            const auto i = static_cast<std::int64_t>(mantissa);
            detail::DictionaryAccess::put(out, Value(negative ? -i : i));
            return simdjson::SUCCESS;
        }
        if (integral) {
            std::int64_t i = 0;
            auto [q, ec] = std::from_chars(raw.data(), end, i);
            if (ec == std::errc() && q == end) {
                detail::DictionaryAccess::put(out, Value(i));
                return simdjson::SUCCESS;
            }
        }
        if (options_.numbersAsDoubles) {
            double d = 0;
            auto [q, ec] = std::from_chars(raw.data(), end, d);
            if (ec != std::errc() || q != end || !std::isfinite(d)) {
                message = "Number \"" + std::string(raw.substr(0, 40)) + "\" is out of range.";
                offset = static_cast<std::size_t>(raw.data() - base_);
                return simdjson::NUMBER_OUT_OF_RANGE;
            }
            detail::DictionaryAccess::put(out, Value(d));
            return simdjson::SUCCESS;
        }
        // The usual amount (at most 18 digits, no exponent) is built from its digits directly.
        if (!hasExponent && intDigits + fractionDigits <= 18) {
            detail::DictionaryAccess::put(
                out,
                Value(mantissa == 0 ? Decimal() : Decimal::fromParts(mantissa, -fractionDigits, negative)));
            return simdjson::SUCCESS;
        }
        Decimal decimal = Decimal::fromString(raw);
        if (decimal.isNaN()) {
            message = "Number \"" + std::string(raw.substr(0, 40)) + "\" cannot be held as a decimal.";
            offset = static_cast<std::size_t>(raw.data() - base_);
            return simdjson::NUMBER_OUT_OF_RANGE;
        }
        detail::DictionaryAccess::put(out, Value(std::move(decimal)));
        return simdjson::SUCCESS;
    }

public:
    static constexpr std::size_t kUnknownOffset = static_cast<std::size_t>(-1);
    std::size_t offset = kUnknownOffset;

private:
    static constexpr int kHintedDepth = 15;
    static constexpr std::size_t kLargestHint = 32;

    const char* base_;
    JSON::Options options_;
    Workspace& work_;
    AscendingBlocks* blocks_;
    // Until a dictionary has been read at a depth, one there starts with room for a small record.
    static constexpr std::uint32_t kFirstHint = 8;
    std::uint32_t hints_[kHintedDepth + 1] = {kFirstHint, kFirstHint, kFirstHint, kFirstHint, kFirstHint, kFirstHint,
                                              kFirstHint, kFirstHint, kFirstHint, kFirstHint, kFirstHint, kFirstHint,
                                              kFirstHint, kFirstHint, kFirstHint, kFirstHint};
};

// ---- writing

void appendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the stretch that needs no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        const char* escape = nullptr;
        switch (c) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '/': escape = "\\/"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            case '\b': escape = "\\b"; break;
            case '\f': escape = "\\f"; break;
            default:
                if (c >= 0x20) continue;
        }
        out.append(s.data() + run, i - run);
        run = i + 1;
        if (escape) {
            out += escape;
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    std::optional<Error> write(const Value& value, int depth) {
        switch (value.type()) {
            case Value::Type::Null:
                out += "null";
                return std::nullopt;
            case Value::Type::Bool:
                out += *value.asBool() ? "true" : "false";
                return std::nullopt;
            case Value::Type::Integer: {
                char buffer[24];
                auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
                out.append(buffer, p);
                return std::nullopt;
            }
            case Value::Type::Double: {
                double d = *value.asDouble();
                if (!std::isfinite(d)) return writeError("A number that is not finite cannot be written as JSON.");
                char buffer[32];
                auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
                out.append(buffer, p);
                return std::nullopt;
            }
            case Value::Type::Decimal: {
                const Decimal& d = *value.asDecimal();
                if (d.isNaN()) return writeError("A decimal that is not a number cannot be written as JSON.");
                out += d.toString();
                return std::nullopt;
            }
            case Value::Type::String:
                return string(*value.asString());
            case Value::Type::Data:
                return writeError("Data cannot be written as JSON.");
            case Value::Type::Date:
                return writeError("A date cannot be written as JSON.");
            case Value::Type::Object:
                return writeError("An object cannot be written as JSON.");
            case Value::Type::Array: {
                const Array& array = *value.asArray();
                if (array.empty()) {
                    out += "[]";
                    return std::nullopt;
                }
                out += '[';
                bool first = true;
                for (const Value& item : array) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    if (auto e = write(item, depth + 1)) return e;
                }
                newline(depth);
                out += ']';
                return std::nullopt;
            }
            case Value::Type::Dictionary: {
                const Dictionary& dictionary = *value.asDictionary();
                if (dictionary.empty()) {
                    out += "{}";
                    return std::nullopt;
                }
                out += '{';
                bool first = true;
                for (const auto& [key, item] : dictionary) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    if (auto e = string(key)) return e;
                    out += pretty_ ? " : " : ":";
                    if (auto e = write(item, depth + 1)) return e;
                }
                newline(depth);
                out += '}';
                return std::nullopt;
            }
        }
        return writeError("The value cannot be written as JSON.");
    }

    std::string out;

private:
    std::optional<Error> string(std::string_view s) {
        if (!simdjson::validate_utf8(s.data(), s.size())) return writeError("Text that is not UTF-8 cannot be written as JSON.");
        appendEscaped(out, s);
        return std::nullopt;
    }

    void newline(int depth) {
        if (!pretty_) return;
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    bool pretty_;
};

}  // namespace

namespace {

struct Outcome {
    simdjson::error_code error = simdjson::SUCCESS;
    std::string message;
    std::optional<std::size_t> offset;
};

// Workspaces are shared by the threads that read: a read takes an idle one, or makes one, and gives it
// back, so the memory they keep follows how many reads run at once, not how many threads have ever read
// (a parser for a document of a megabyte holds about eight). Documents up to kSmallDocument wait in at most
// kIdleWorkspaces; a larger one keeps one spare of its own (a second large read at the same time gets a
// workspace for the once).
constexpr std::size_t kIdleWorkspaces = 2;
constexpr std::size_t kSmallDocument = 16 << 20;
// From this size on, a document's tree is laid out in ascending order (AscendingBlocks): its tree is then
// larger than the caches (about five times the text for records of short fields). Below, the order
// matters little and taking windows costs more than it saves.
constexpr std::size_t kOrderedDocument = 8 << 20;

struct IdleWorkspaces {
    base::Mutex mutex;
    std::vector<std::unique_ptr<Workspace>> small;  // under mutex
    std::unique_ptr<Workspace> large;               // under mutex
};

IdleWorkspaces& idleWorkspaces() {
    static auto* idle = new IdleWorkspaces;  // lives for the process: reads may run while statics end
    return *idle;
}

Outcome parseWith(Workspace& work, std::string_view text, JSON::Options options, Value& result);

Outcome parse(std::string_view text, JSON::Options options, Value& result) {
    IdleWorkspaces& idle = idleWorkspaces();
    const bool large = text.size() > kSmallDocument;
    std::unique_ptr<Workspace> work;
    {
        std::lock_guard lock(idle.mutex);
        if (large) {
            work = std::move(idle.large);
        } else if (!idle.small.empty()) {
            work = std::move(idle.small.back());
            idle.small.pop_back();
        }
    }
    if (!work) {
        work = std::make_unique<Workspace>();
        if (large) work->retainedStackBytes = 64 << 20;
    }
    Outcome outcome = parseWith(*work, text, options, result);
    work->finish();
    {
        std::lock_guard lock(idle.mutex);
        if (large && !idle.large)
            idle.large = std::move(work);
        else if (!large && idle.small.size() < kIdleWorkspaces)
            idle.small.push_back(std::move(work));
    }
    return outcome;  // (a workspace not kept is freed here, outside the lock)
}

Outcome parseWith(Workspace& work, std::string_view text, JSON::Options options, Value& result) {
    od::parser& parser = work.parser;
    simdjson::padded_string_view padded = work.pad(text);

    AscendingBlocks* blocks = nullptr;
    if (text.size() >= kOrderedDocument) {
        if (!work.blocks) work.blocks = std::make_unique<AscendingBlocks>();
        blocks = work.blocks.get();
    }
    struct Release {
        AscendingBlocks* blocks;
        ~Release() {
            if (blocks) blocks->release();
        }
    } release{blocks};
    Reader reader(padded.data(), options, work, blocks);
    Outcome outcome;
    od::document doc;
    outcome.error = parser.iterate(padded).get(doc);
    bool iterated = !outcome.error;
    if (!outcome.error) outcome.error = reader.document(doc, result);
    if (!outcome.error || outcome.error == Reader::kFragment) return outcome;

    if (reader.offset != Reader::kUnknownOffset) {
        outcome.offset = reader.offset;
    } else if (iterated && outcome.error != simdjson::UTF8_ERROR &&
               outcome.error != simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
        // (A root that does not close is found before anything is read: no place to tell.)
        const char* location = nullptr;
        if (doc.current_location().get(location) == simdjson::SUCCESS && location >= padded.data() &&
            location <= padded.data() + padded.size())
            outcome.offset = static_cast<std::size_t>(location - padded.data());
    }
    outcome.message = reader.message.empty() ? std::string(simdjson::error_message(outcome.error)) : reader.message;
    return outcome;
}

}  // namespace

std::expected<Value, Error> JSON::read(std::string_view utf8, Options options) {
    Value result;
    Outcome outcome = parse(utf8, options, result);
    if (outcome.error == Reader::kFragment) {
        // Read a top-level scalar as the element of a one-element array; offsets shift by the bracket.
        std::string wrapped;
        wrapped.reserve(utf8.size() + 2);
        wrapped += '[';
        wrapped += utf8;
        wrapped += ']';
        Value array;
        outcome = parse(wrapped, options, array);
        if (outcome.offset) outcome.offset = *outcome.offset > 0 ? *outcome.offset - 1 : 0;
        if (!outcome.error) {
            if (array.count() != 1) {
                outcome.error = simdjson::TRAILING_CONTENT;
                outcome.message = "Unexpected text after the end of the document.";
            } else {
                return std::move(array.asArray()->front());
            }
        }
    }
    if (!outcome.error) return result;
    if (outcome.error == simdjson::UTF8_ERROR) outcome.offset = firstInvalidUtf8Offset(utf8);
    return std::unexpected(readError(std::move(outcome.message), outcome.offset));
}

std::expected<std::string, Error> JSON::write(const Value& value, bool pretty) {
    Writer writer(pretty);
    if (auto error = writer.write(value, 0)) return std::unexpected(*error);
    return std::move(writer.out);
}

}  // namespace base
