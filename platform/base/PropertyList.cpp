/*
 * Converts between Value trees and the bytes of XML or binary property lists. read() gives input
 * that begins with "bplist00" to BinaryReader, which parses the bytes itself; other input passes a
 * nesting check on the raw text, then libplist's XML parser, then toValue(). In the other
 * direction toNode() builds a libplist tree, which write() has the library turn into either
 * format. Both directions share one depth limit and one way to show a UID as a dictionary.
 * readFile() and writeFile() add the file access around them.
 */
#include "base/PropertyList.h"
#include "base/Strings.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "base/Files.h"
#include "base/detail/DecodeBudget.h"

namespace base {
namespace {

// The root is at depth 0, so a value may lie at most 512 levels below it. toValue(), toNode() and
// BinaryReader::object() recurse once per level, and this limit is what bounds their use of the
// stack.
constexpr int kMaximumDepth = 512;
// Value has no UID type, so a UID with the number 5 is read as the dictionary {CF$UID: 5}, and
// toNode() turns that shape back into a UID.
constexpr std::string_view kUIDKey = "CF$UID";

// Lets PlistPtr own a node together with everything below it. A node that has been put into an
// array or dictionary belongs to that parent and must no longer be held by a PlistPtr of its own.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Error makeError(std::int64_t code, std::string message) {
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey), std::move(message));
    return Error(std::string(kPropertyListErrorDomain), code, std::move(info));
}

Error corrupt(std::string message) { return makeError(PropertyList::kReadCorruptError, std::move(message)); }
Error invalid(std::string message) { return makeError(PropertyList::kWriteInvalidError, std::move(message)); }

// The library keeps integers as 64 bits plus a width; only its writer tells a large unsigned value from a
// negative one, so ask it (rare: only values with the top bit set in XML input).
bool isUnsignedBeyondInt64(plist_t node) {
    PlistPtr copy(plist_copy(node));
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    // Without output the answer is no, and toValue() then takes the number as signed.
    if (!xml) return false;
    // The copy holds just this one integer, so a minus sign right after the tag can only be its
    // own.
    bool negative = std::string_view(xml, length).find("<integer>-") != std::string_view::npos;
    plist_to_xml_free(xml);
    return !negative;
}

// Copies a library node and everything below it into a Value; the node stays the caller's. The
// first error in a child ends the whole conversion and is returned as it is.
[[nodiscard]] std::expected<Value, Error> toValue(plist_t node, int depth) {
    if (depth > kMaximumDepth) return std::unexpected(corrupt("The property list is nested too deeply."));
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // The range test comes first so that the costly second test runs just for values with
            // the top bit set. An unsigned 9223372036854775808 is one above the largest signed
            // value and becomes a Decimal.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                isUnsignedBeyondInt64(node))
                return Value(Decimal::fromString(std::to_string(u)));
            // A negative number arrives as its 64-bit pattern, and the cast restores the sign: all
            // bits set gives -1.
            return Value(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // The length is passed along because a string built from the pointer alone would end
            // at the first NUL, and the check below would never see it.
            std::string value(text ? text : "", text ? length : 0);
            // What is read must write again, and no property list stores a NUL in a string.
            if (value.find('\0') != std::string::npos)
                return std::unexpected(corrupt("The property list holds a string with a NUL character."));
            return Value(std::move(value));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return Value(bytes ? Data(bytes, length) : Data());
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            // 10 seconds and 500000 microseconds give 10.5.
            return Value(Date::fromTimeIntervalSinceReferenceDate(seconds + microseconds / 1e6));
        }
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            Dictionary d;
            d.set(std::string(kUIDKey), Value(static_cast<std::int64_t>(uid)));
            return Value(std::move(d));
        }
        case PLIST_ARRAY: {
            std::uint32_t count = plist_array_get_size(node);
            Array array;
            array.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                plist_t item = plist_array_get_item(node, i);
                if (!item) return std::unexpected(corrupt("The property list has a missing array element."));
                auto value = toValue(item, depth + 1);
                if (!value) return value;
                array.push_back(std::move(*value));
            }
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Dictionary dictionary;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            // The iterator is allocated by the library and freed by the caller. The guard does so
            // on the error returns inside the loop as well.
            std::unique_ptr<void, decltype(&std::free)> iterGuard(iter, &std::free);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iter, &key, &item);
                // The library hands out a new copy of the key for each entry, so each round frees
                // its own, also when it leaves the loop early.
                std::unique_ptr<char, decltype(&std::free)> keyGuard(key, &std::free);
                // The library reports the end of the dictionary by leaving the item null.
                if (!item) break;
                if (!key) return std::unexpected(corrupt("The property list has a dictionary entry without key."));
                auto value = toValue(item, depth + 1);
                if (!value) return value;
                dictionary.set(std::string(key), std::move(*value));
            }
            return Value(std::move(dictionary));
        }
        case PLIST_KEY:
        case PLIST_NONE:
        default:
            return std::unexpected(corrupt("The property list holds an element of unknown type."));
    }
}

// Reader of the binary format ("bplist00"). Every offset, count and reference is checked against the
// buffer, references may not form cycles, and the bytes of the tree it builds are charged to a budget
// proportional to the input, so shared sub-objects cannot expand the result without bound; damaged input
// gives an error (the library's own reader aborts on some damaged files).
class BinaryReader {
public:
    // Keeps a view of the bytes, not a copy, so the input must outlive the reader. A reader is
    // used for one read().
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes), budget_(bytes.size()) {}

    // What has been charged so far. PropertyList::read() asks for it after a failed read too.
    std::uint64_t decodedBytes() const { return budget_.used(); }

    // Expects an 8-byte header, the objects, a table with the offset of each object, and a 32-byte
    // trailer that tells how to read the table. Once the trailer has been checked, object() starts
    // at the top object and follows references from there.
    [[nodiscard]] std::expected<Value, Error> read() {
        // The smallest list has the header, one object of one byte, one table entry of one byte
        // and the trailer: 8 + 1 + 1 + 32 = 42 bytes.
        if (bytes_.size() < 8 + 32 + 2) return std::unexpected(corrupt("The binary property list is truncated."));
        std::size_t trailer = bytes_.size() - 32;
        offsetSize_ = byte(trailer + 6);
        refSize_ = byte(trailer + 7);
        std::uint64_t count = number(trailer + 8, 8);
        std::uint64_t top = number(trailer + 16, 8);
        tableOffset_ = number(trailer + 24, 8);
        // The order matters: offsetSize_ is known to be non-zero before it divides, and
        // tableOffset_ is known not to exceed the trailer before it is subtracted. Dividing avoids
        // a product that could wrap. With the trailer at 100, the table at 60 and 2-byte offsets,
        // at most 40 / 2 = 20 objects are accepted.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count == 0 || top >= count ||
            tableOffset_ < 9 || tableOffset_ > trailer || count > (trailer - tableOffset_) / offsetSize_)
            return std::unexpected(corrupt("The binary property list has a damaged trailer."));
        objectCount_ = count;
        // The trailer check has tied the count to the input size, so a made-up count cannot ask
        // for a huge vector here.
        active_.assign(count, false);
        // Pays for the root value. Values inside containers are paid for by array() and
        // dictionary() before object() is called on them.
        if (!budget_.charge(detail::DecodeBudget::kValueCost)) return tooLarge();
        return object(top, 0);
    }

private:
    // Does no bounds check; callers establish the range first. The cast keeps bytes from 0x80 up
    // from turning negative.
    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    static std::unexpected<Error> tooLarge() {
        return std::unexpected(corrupt("The binary property list expands too far."));
    }

    // Big-endian unsigned number of `size` (1...8) bytes; the caller checked the bounds.
    std::uint64_t number(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        // The bytes 01 2C give 1 << 8 | 0x2C = 300.
        for (std::size_t i = 0; i < size; ++i) value = (value << 8) | byte(at + i);
        return value;
    }

    // Objects must end where the offset table begins. The length is compared with the space left,
    // because at + length could wrap for a huge length. With the table at 50 and at = 10, a length
    // of 40 fits and 41 does not.
    bool fits(std::uint64_t at, std::uint64_t length) const {
        return at <= tableOffset_ && length <= tableOffset_ - at;
    }

    // The element count of a data, string or container object: in the marker or in a following integer.
    bool count(std::uint64_t& at, std::uint8_t low, std::uint64_t& result) const {
        // Counts below 15 sit in the marker itself. The low bits 1111 say that an integer object
        // with the count follows, and "at" is moved past it to the first content byte. After a
        // marker 5F, the bytes 10 14 mean a one-byte integer of 20, and "at" advances by 2.
        if (low != 0x0F) {
            result = low;
            return true;
        }
        if (!fits(at, 1)) return false;
        std::uint8_t marker = byte(at);
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
        std::size_t size = std::size_t(1) << (marker & 0x0F);
        if (!fits(at + 1, size)) return false;
        result = number(at + 1, size);
        at += 1 + size;
        return true;
    }


    // A text object; none for a damaged one or one holding a NUL, which no property list writer can store
    // again (what reads must write back).
    std::optional<std::string> string(std::uint64_t ref) const {
        auto text = anyString(ref);
        if (text && text->find('\0') != std::string::npos) return std::nullopt;
        return text;
    }

    std::optional<std::string> anyString(std::uint64_t ref) const {
        std::uint64_t at = 0;
        // Dictionary keys come here straight from the file without passing through object(), so
        // the reference has to be checked here too.
        if (!offsetOf(ref, at)) return std::nullopt;
        std::uint8_t marker = byte(at++);
        std::uint64_t length = 0;
        if (!count(at, marker & 0x0F, length)) return std::nullopt;
        std::string out;
        if ((marker & 0xF0) == 0x50) {  // 8-bit text: ASCII, taken as Latin-1 beyond it
            if (!fits(at, length)) return std::nullopt;
            const std::string_view raw = bytes_.substr(at, length);
            // Pure ASCII is already UTF-8 and is copied whole. Otherwise each byte is taken as a
            // code point, so E9 becomes U+00E9, two bytes in UTF-8.
            if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return std::string(raw);
            out.reserve(length);
            for (std::uint64_t i = 0; i < length; ++i) appendUtf8(out, byte(at + i));
            return out;
        }
        if ((marker & 0xF0) == 0x60) {  // UTF-16BE
            // The length counts 16-bit units. The first test keeps length * 2 from wrapping before
            // fits() sees it.
            if (length > tableOffset_ / 2 || !fits(at, length * 2)) return std::nullopt;
            out.reserve(length);
            for (std::uint64_t i = 0; i < length; ++i) {
                std::uint32_t unit = static_cast<std::uint32_t>(number(at + 2 * i, 2));
                if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
                    std::uint32_t next = static_cast<std::uint32_t>(number(at + 2 * (i + 1), 2));
                    if (next >= 0xDC00 && next < 0xE000) {
                        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                        // 0x1F600. The extra step of i then skips the second half.
                        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                        ++i;
                        continue;
                    }
                }
                // A surrogate without its partner has no UTF-8 form, so U+FFFD takes its place
                // instead of failing the string.
                appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
            }
            return out;
        }
        return std::nullopt;
    }

    bool offsetOf(std::uint64_t ref, std::uint64_t& at) const {
        if (ref >= objectCount_) return false;
        // Needs no fits(): read() has made sure that the table's entries for all references below
        // objectCount_ lie before the trailer.
        at = number(tableOffset_ + ref * offsetSize_, offsetSize_);
        // An object starts after the 8-byte header and before the table, so its marker byte can be
        // read without another check.
        return at >= 8 && at < tableOffset_;
    }

    // Decodes the object behind a reference. The high four bits of its marker choose the kind and
    // the low four hold a size or count. Scalars are built here; containers go to array() or
    // dictionary(), which call back with depth + 1.
    [[nodiscard]] std::expected<Value, Error> object(std::uint64_t ref, int depth) {
        if (depth > kMaximumDepth) return std::unexpected(corrupt("The property list is nested too deeply."));
        std::uint64_t at = 0;
        if (!offsetOf(ref, at)) return std::unexpected(corrupt("The binary property list has a bad reference."));
        std::uint8_t marker = byte(at++);
        std::uint8_t low = marker & 0x0F;
        auto damaged = [] { return std::unexpected(corrupt("The binary property list has a damaged object.")); };
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08) return Value(false);
                if (marker == 0x09) return Value(true);
                if (marker == 0x00) return Value();
                return damaged();
            case 0x1: {
                if (low > 4) return damaged();
                std::size_t size = std::size_t(1) << low;
                if (!fits(at, size)) return damaged();
                // Integers of 1, 2 and 4 bytes are unsigned and those of 8 bytes signed: a single
                // FF is 255, eight of them are -1.
                if (size < 8) return Value(static_cast<std::int64_t>(number(at, size)));
                if (size == 8) return Value(static_cast<std::int64_t>(number(at, 8)));
                // A 16-byte integer is accepted when it fits 64 bits. A zero upper half means an
                // unsigned number, kept as a Decimal from 9223372036854775808 on. An upper half of
                // all ones needs the top bit of the lower half set as well, which makes it a
                // negative number within the signed range.
                std::uint64_t high = number(at, 8), lowPart = number(at + 8, 8);
                if (high == 0) {
                    if (lowPart <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                        return Value(static_cast<std::int64_t>(lowPart));
                    return Value(Decimal::fromString(std::to_string(lowPart)));
                }
                if (high == ~std::uint64_t(0) && (lowPart >> 63) != 0) return Value(static_cast<std::int64_t>(lowPart));
                return damaged();
            }
            case 0x2: {
                if (low == 2 && fits(at, 4)) {
                    auto bits = static_cast<std::uint32_t>(number(at, 4));
                    float f;
                    // Copies the bit pattern as it is; a cast would convert the number instead.
                    std::memcpy(&f, &bits, 4);
                    return Value(static_cast<double>(f));
                }
                if (low == 3 && fits(at, 8)) return Value(realAt(at));
                return damaged();
            }
            case 0x3:
                if (marker != 0x33 || !fits(at, 8)) return damaged();
                return Value(Date::fromTimeIntervalSinceReferenceDate(realAt(at)));
            case 0x4: {
                std::uint64_t length = 0;
                if (!count(at, low, length) || !fits(at, length)) return damaged();
                // Charged before the copy and again for each reference to the same object, so many
                // references to one large block use up the budget.
                if (!budget_.charge(length)) return tooLarge();
                return Value(Data(bytes_.data() + at, length));
            }
            case 0x5:
            case 0x6: {
                // Starts again from the reference rather than from "at", since string() also
                // serves dictionary keys and reads the marker itself.
                auto text = string(ref);
                if (!text) return damaged();
                if (!budget_.charge(text->size())) return tooLarge();
                return Value(std::move(*text));
            }
            case 0x8: {
                // The low bits hold the size less one: marker 80 has one byte, 81 has two.
                std::size_t size = std::size_t(low) + 1;
                if (size > 8 || !fits(at, size)) return damaged();
                std::uint64_t uid = number(at, size);
                if (uid > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return damaged();
                if (!budget_.charge(detail::DecodeBudget::kEntryCost)) return tooLarge();
                Dictionary d;
                d.set(std::string(kUIDKey), Value(static_cast<std::int64_t>(uid)));
                return Value(std::move(d));
            }
            case 0xA:
            // Objects of kind C are laid out like arrays and come back as an Array.
            case 0xC:
            case 0xD: {
                bool isDictionary = (marker >> 4) == 0xD;
                std::uint64_t length = 0;
                if (!count(at, low, length)) return damaged();
                std::uint64_t refs = isDictionary ? 2 : 1;
                // The divisions come first so that the product passed to fits() cannot wrap. A
                // dictionary has two references per entry, an array one.
                if (length > tableOffset_ / refSize_ / refs || !fits(at, length * refs * refSize_)) return damaged();
                // active_ marks the containers between the root and this object. The mark is
                // cleared once the container is done, so two siblings may share one container,
                // while a container that reaches itself again is refused. Errors come back as
                // values, so the clearing is not skipped.
                if (active_[ref]) return std::unexpected(corrupt("The binary property list refers to itself."));
                active_[ref] = true;
                auto result = isDictionary ? dictionary(at, length, depth) : array(at, length, depth);
                active_[ref] = false;
                return result;
            }
            default:
                return damaged();
        }
    }

    double realAt(std::uint64_t at) const {
        std::uint64_t bits = number(at, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    [[nodiscard]] std::expected<Value, Error> array(std::uint64_t at, std::uint64_t length, int depth) {
        // Charged for all elements before reserve(), so a large count fails on the budget before
        // it claims memory.
        if (!budget_.chargeEach(length, detail::DecodeBudget::kValueCost)) return tooLarge();
        Array array;
        array.reserve(length);
        for (std::uint64_t i = 0; i < length; ++i) {
            auto item = object(number(at + i * refSize_, refSize_), depth + 1);
            if (!item) return item;
            array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }

    [[nodiscard]] std::expected<Value, Error> dictionary(std::uint64_t at, std::uint64_t length, int depth) {
        if (!budget_.chargeEach(length, detail::DecodeBudget::kEntryCost)) return tooLarge();
        Dictionary dictionary;
        for (std::uint64_t i = 0; i < length; ++i) {
            // All key references come first, then all value references in the same order. With 3
            // entries, 1-byte references and at = 20, the first key is at 20 and its value at 20 +
            // 3 = 23.
            auto key = string(number(at + i * refSize_, refSize_));
            if (!key) return std::unexpected(corrupt("The binary property list has a dictionary key that is no string."));
            // The entry cost above does not include the key's text, which is charged here each
            // time a dictionary uses it.
            if (!budget_.charge(key->size())) return tooLarge();
            auto item = object(number(at + (length + i) * refSize_, refSize_), depth + 1);
            if (!item) return item;
            dictionary.set(std::move(*key), std::move(*item));
        }
        return Value(std::move(dictionary));
    }

    std::string_view bytes_;
    std::uint8_t offsetSize_ = 0;
    std::uint8_t refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    // Also the end of the object area, which makes it the limit that fits() and offsetOf() check
    // against.
    std::uint64_t tableOffset_ = 0;
    detail::DecodeBudget budget_;
    std::vector<bool> active_;
};

// libplist builds and frees its tree recursively, so an XML document nested far deeper than any list we
// accept would overflow the stack inside the library; such input is refused before it gets there. Tags in
// comments count too, which only makes the check stricter than the reader after it.
bool nestsTooDeeply(std::string_view xml) {
    int depth = 0;
    for (std::size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i + 1)) {
        std::string_view tag = xml.substr(i + 1);
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        // Only arrays and dictionaries nest. The character after the name is checked next, so that
        // a longer name with the same beginning does not count.
        const std::size_t name = tag.starts_with("array") ? 5 : tag.starts_with("dict") ? 4 : 0;
        if (name == 0 || name >= tag.size()) continue;
        const char after = tag[name];
        if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\n' && after != '\r') continue;
        if (closing) {
            // An unmatched closing tag leaves the count at zero and gives no credit to the opening
            // tags after it.
            if (depth > 0) --depth;
            continue;
        }
        const std::size_t end = tag.find('>');
        if (end != std::string_view::npos && tag[end - 1] == '/') continue;  // <array/>
        // Allows 513 open containers, which are the depths 0 to 512 that toValue() accepts.
        if (++depth > kMaximumDepth + 1) return true;
    }
    return false;
}

// Strings and keys go to the library as C strings, which end at the first NUL. The rest would be
// lost without notice, so toNode() refuses such text.
bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Builds a library node for the value and everything below it, owned by the result. When a child
// fails, the part built so far is freed with its PlistPtr.
[[nodiscard]] std::expected<PlistPtr, Error> toNode(const Value& value, int depth) {
    if (depth > kMaximumDepth) return std::unexpected(invalid("The value is nested too deeply."));
    switch (value.type()) {
        case Value::Type::Null:
            return std::unexpected(invalid("Null cannot be stored in a property list."));
        case Value::Type::Object:
            return std::unexpected(invalid("An object cannot be stored in a property list."));
        case Value::Type::Bool:
            return PlistPtr(plist_new_bool(*value.asBool() ? 1 : 0));
        case Value::Type::Integer:
            return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(*value.asInteger())));
        case Value::Type::Double:
            return PlistPtr(plist_new_real(*value.asDouble()));
        case Value::Type::Decimal:
            // A Decimal is stored as its text, so reading the list again gives a String.
            return PlistPtr(plist_new_string(value.asDecimal()->toString().c_str()));
        case Value::Type::String: {
            const std::string& s = *value.asString();
            if (hasNul(s)) return std::unexpected(invalid("A string with a NUL character cannot be stored."));
            return PlistPtr(plist_new_string(s.c_str()));
        }
        case Value::Type::Data: {
            const Data& d = *value.asData();
            return PlistPtr(plist_new_data(reinterpret_cast<const char*>(d.bytes()), d.length()));
        }
        case Value::Type::Date: {
            // The library keeps dates as 32-bit seconds and microseconds since 2001-01-01.
            double since = value.asDate()->timeIntervalSinceReferenceDate();
            // Rounds down, not towards zero, so the microseconds are never negative: -0.25 becomes
            // -1 second and 750000 microseconds.
            double seconds = std::floor(since);
            // Comparisons with NaN are false, so the range tests alone would let it through to the
            // integer conversions below.
            if (!std::isfinite(since) || seconds < std::numeric_limits<std::int32_t>::min() ||
                seconds > std::numeric_limits<std::int32_t>::max())
                return std::unexpected(invalid("The date is outside the range a property list can hold."));
            auto microseconds = static_cast<std::int32_t>(std::llround((since - seconds) * 1e6));
            auto whole = static_cast<std::int64_t>(seconds);
            // Rounding can reach a full second: 5.9999999 gives 5 and 1000000, which is carried
            // over to 6 and 0. The carry can step past the largest second, hence the second range
            // test.
            if (microseconds >= 1000000) {
                microseconds -= 1000000;
                whole += 1;
                if (whole > std::numeric_limits<std::int32_t>::max())
                    return std::unexpected(invalid("The date is outside the range a property list can hold."));
            }
            return PlistPtr(plist_new_date(static_cast<std::int32_t>(whole), microseconds));
        }
        case Value::Type::Array: {
            PlistPtr array(plist_new_array());
            for (const Value& item : *value.asArray()) {
                auto node = toNode(item, depth + 1);
                if (!node) return node;
                // The array takes the node over, so the PlistPtr must let go of it or it would be
                // freed twice.
                plist_array_append_item(array.get(), node->release());
            }
            return array;
        }
        case Value::Type::Dictionary: {
            const Dictionary& d = *value.asDictionary();
            // Only the exact shape that reading produces becomes a UID. With a second key or a
            // negative number it is written as an ordinary dictionary.
            if (d.size() == 1 && d.begin()->first == kUIDKey && d.begin()->second.isInteger() &&
                *d.begin()->second.asInteger() >= 0)
                return PlistPtr(plist_new_uid(static_cast<std::uint64_t>(*d.begin()->second.asInteger())));
            PlistPtr dict(plist_new_dict());
            for (const auto& [key, item] : d) {
                if (hasNul(key)) return std::unexpected(invalid("A key with a NUL character cannot be stored."));
                auto node = toNode(item, depth + 1);
                if (!node) return node;
                plist_dict_set_item(dict.get(), key.c_str(), node->release());
            }
            return dict;
        }
    }
    return std::unexpected(invalid("The value cannot be stored in a property list."));
}

}  // namespace

std::expected<Value, Error> PropertyList::read(const Data& data) { return read(data, nullptr); }

// decodedBytes may be null. It is set to 0 first and changed by the binary path alone, so it stays
// 0 for XML and for input refused early.
std::expected<Value, Error> PropertyList::read(const Data& data, std::uint64_t* decodedBytes) {
    if (decodedBytes) *decodedBytes = 0;
    if (data.empty()) return std::unexpected(corrupt("The property list is empty."));
    // The library takes a 32-bit length, and the cast below would cut a larger one short.
    if (data.length() > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(corrupt("The property list is too large."));
    if (data.view().starts_with("bplist00")) {
        BinaryReader reader(data.view());
        auto value = reader.read();
        if (decodedBytes) *decodedBytes = reader.decodedBytes();
        return value;
    }
    // Has to come before plist_from_xml(), since the depth test in toValue() runs only after the
    // library has built its tree.
    if (nestsTooDeeply(data.view())) return std::unexpected(corrupt("The property list is nested too deeply."));
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(data.bytes()), static_cast<std::uint32_t>(data.length()), &root);
    if (!root) return std::unexpected(corrupt("The data is not a valid property list."));
    // The guard frees the library's tree on return, whether or not toValue() succeeds.
    PlistPtr guard(root);
    return toValue(root, 0);
}

std::expected<Data, Error> PropertyList::write(const Value& value, Format format) {
    auto root = toNode(value, 0);
    if (!root) return std::unexpected(root.error());
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == Format::XML) {
        plist_to_xml(root->get(), &bytes, &length);
    } else {
        plist_to_bin(root->get(), &bytes, &length);
    }
    // The writer's own result is not looked at; a missing or empty buffer counts as failure.
    if (!bytes || length == 0) {
        if (bytes) std::free(bytes);
        return std::unexpected(invalid("The property list could not be written."));
    }
    Data out(bytes, length);
    if (format == Format::XML) {
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin_free(bytes);
    }
    return out;
}

std::expected<Value, Error> PropertyList::readFile(const std::string& path) {
    auto data = Files::readFile(path);
    if (!data) return std::unexpected(data.error());
    auto value = read(*data);
    // Errors from parsing know nothing of the file, so the path is added here. An error from
    // reading the file is passed on unchanged.
    if (!value) value.error().userInfo().set(std::string(kFilePathErrorKey), path);
    return value;
}

std::expected<void, Error> PropertyList::writeFile(const std::string& path, const Value& value, Format format) {
    // The whole list is built in memory first, so a value that cannot be stored leaves the file at
    // the path untouched.
    auto data = write(value, format);
    if (!data) return std::unexpected(data.error());
    return Files::writeAtomically(path, *data);
}

}  // namespace base
