/*
 * Decodes test entities from rows of text, acting as the keyed coder that an entity reads itself
 * from. The constructor sorts the headers into properties and ignored columns, and setEntityData
 * must then load a row before decoding starts. Each decode call maps its key to a column, lets a
 * special handler of the manager step in, converts the text and records the result for later
 * handlers. Nested objects are built by handing this same coder to their class, while two stacks
 * track the current class and property path. The manager is held weakly, so calls that need it
 * check that it still exists.
 */
#include "db/STWUnitTestDataCoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/Calendar.h"
#include "base/Class.h"
#include "base/Clock.h"
#include "base/Decimal.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/Property.h"
#include "db/STWUnitTestDataManager.h"

namespace {

// Marked as not returning, so callers may use a pointer right after the check that calls this.
[[noreturn]] void fail(const std::string& message) { throw base::InternalInconsistency(message); }

// The numeric readers stop at the first character that is not part of a number, so "1,250" has to
// become "1250" or it would read as 1.
std::string withoutCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',') out.push_back(c);
    return out;
}

// The platform's text readers: leading white space and a sign skipped, digits up to the first other
// character, none giving 0.
std::int64_t readInteger(const base::Value& value) { return value.integerValue(); }

std::int32_t readInt32(const base::Value& value) {
    // Clamping comes before the narrowing cast, so "3000000000" gives 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(readInteger(value), INT32_MIN, INT32_MAX));
}

double readDouble(const base::Value& value) { return value.doubleValue(); }

// True when the text, after leading white space, a sign and zeros, begins with Y, y, T, t or 1 to 9.
bool readBool(const base::Value& value) {
    // Values that are not text, such as a handler's answer, use their own truth value. For text,
    // "-1", "007" and "yes" are true, while "0", "no" and an empty text are false.
    const std::string* text = value.asString();
    if (!text) return value.boolValue();
    std::size_t i = 0;
    while (i < text->size() && ((*text)[i] == ' ' || (*text)[i] == '\t' || (*text)[i] == '\n' || (*text)[i] == '\r')) ++i;
    if (i < text->size() && ((*text)[i] == '+' || (*text)[i] == '-')) ++i;
    while (i < text->size() && (*text)[i] == '0') ++i;
    // Nothing is left after the skipped characters, as with "000", and this also guards the index
    // below.
    if (i == text->size()) return false;
    const char c = (*text)[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The code point that begins at `at` (a lone byte for broken UTF-8).
std::uint32_t codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells how many continuation bytes follow, and the same count sets how many of
    // its low bits belong to the code point. For the bytes C3 A9, one byte follows, 3 is kept from
    // the lead, and (3 << 6) | 0x29 gives 0xE9.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text returns its lead byte alone, so the loop never
    // reads past the end.
    if (at + static_cast<std::size_t>(extra) >= text.size()) return lead;
    std::uint32_t cp = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return cp;
}

}  // namespace

std::string PropertyCodeToStandardTypeString(std::string_view attributes) {
    // Without a comma, find gives npos and substr keeps the whole text.
    const std::string_view code = attributes.substr(0, attributes.find(','));
    std::string result;
    bool inArray = false;
    // Each piece goes in front of what is already there, because the encoding names the outer type
    // first: in "^i" the star is placed first and "int" before it, giving "int*". Inside an array
    // an opening bracket is added to match the closing one already placed, so "[4i]" gives
    // "int[]".
    auto place = [&](std::string piece) {
        if (inArray) piece += "[";
        result = piece + result;
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        switch (c) {
            case '@':
                if (i + 1 < code.size() && code[i + 1] == '"') {
                    const auto close = code.find('"', i + 2);
                    // A missing closing quote takes the rest of the code as the name. Otherwise
                    // the index moves to the closing quote, so the letters of the class name are
                    // not read as type codes.
                    const auto end = close == std::string_view::npos ? code.size() : close;
                    place(std::string(code.substr(i + 2, end - i - 2)));
                    i = end;
                } else {
                    place("Object*");
                }
                break;
            case 'c': place("char"); break;
            case 'C': place("unsigned char"); break;
            case 's': place("short"); break;
            case 'S': place("unsigned short"); break;
            case 'i':
                // The two letters together are one type. Read singly they would give "doubleint".
                if (i + 1 < code.size() && code[i + 1] == 'd') {
                    place("id");
                    ++i;
                } else {
                    place("int");
                }
                break;
            case 'I': place("unsigned int"); break;
            case 'l': place("long"); break;
            case 'L': place("unsigned long"); break;
            case 'q': place("long long"); break;
            case 'Q': place("unsigned long long"); break;
            case 'f': place("float"); break;
            case 'd': place("double"); break;
            case 'B': place("bool"); break;
            case 'v': place("void"); break;
            case ':': place("SEL"); break;
            case '?': place("IMP"); break;
            case '^': place("*"); break;
            case 'b':
                while (i + 1 < code.size() && code[i + 1] >= '0' && code[i + 1] <= '9') ++i;
                place("BOOL");
                break;
            case '{': {
                // Depth counting finds the brace that closes this structure even when others are
                // nested in it. The whole span is copied as it stands, so its member letters are
                // not placed as types of their own.
                int depth = 0;
                std::size_t end = i;
                for (; end < code.size(); ++end) {
                    if (code[end] == '{') ++depth;
                    if (code[end] == '}' && --depth == 0) break;
                }
                // An unclosed structure leaves the index at the end of the code, so it is pulled
                // back to the last character.
                end = std::min(end, code.size() - 1);
                place("struct " + std::string(code.substr(i, end - i + 1)));
                i = end;
                break;
            }
            case '[':
                result = "]" + result;
                inArray = true;
                break;
            case ']': inArray = false; break;
            default: break;  // "T", digits and other letters
        }
    }
    return result;
}

STWUnitTestDataCoder::STWUnitTestDataCoder(const base::Class* entityClass, const std::vector<std::string>& headers,
                                           const std::shared_ptr<STWUnitTestDataManager>& manager)
    : manager_(manager), entityClass_(entityClass) {
    // Ignored columns keep their position in the raw row, while kept headers are renumbered
    // without gaps. Headers "name", "//note", "age" give ignored column 1 and put "age" at index 1
    // of the properties, which is the numbering used after setEntityData has removed the ignored
    // cells.
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (headers[i].empty() || headers[i].starts_with("//"))
            ignoredColumns_.insert(i);
        else
            properties_.push_back(headers[i]);
    }
    // The bottom entry is the entity's own class, so typeForProperty can read the top of the stack
    // at any time.
    classStack_.push_back(entityClass_);
}

std::shared_ptr<STWUnitTestDataCoder> STWUnitTestDataCoder::unitTestDataCoderForClass(
    const base::Class* entityClass, const std::vector<std::string>& headers,
    const std::shared_ptr<STWUnitTestDataManager>& manager) {
    return std::make_shared<STWUnitTestDataCoder>(entityClass, headers, manager);
}

std::optional<std::vector<std::string>> STWUnitTestDataCoder::setEntityData(const std::vector<std::string>& values,
                                                                            Stack referenceableEntities) {
    referenceableEntities_ = std::move(referenceableEntities);
    std::vector<std::string> row = values;
    // Removal runs from the highest column down, since erasing a low one first would shift the
    // positions still to be erased. Surplus empty cells at the end are then dropped: with two
    // properties, "a", "b", "" is accepted, but "a", "b", "c" fails the count check below.
    for (auto it = ignoredColumns_.rbegin(); it != ignoredColumns_.rend(); ++it)
        if (*it < row.size()) row.erase(row.begin() + static_cast<std::ptrdiff_t>(*it));
    while (row.size() > properties_.size() && row.back().empty()) row.pop_back();

    entityData_.clear();
    std::vector<std::string> nilNames;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The nil marker is stored as an absent text, which keeps it apart from an empty cell.
        if (row[i] == kNilValue) {
            entityData_.emplace_back(std::nullopt);
            // The count has not been checked yet, so a surplus cell may have no matching property.
            if (i < properties_.size()) nilNames.push_back(properties_[i]);
        } else {
            entityData_.emplace_back(std::move(row[i]));
        }
    }
    // Equal sizes are what let a header's index be used directly on the row's data.
    if (entityData_.size() != properties_.size())
        fail(base::format("Number of data values, %lu, does not match number of properties, %lu, for entity class ‘%@’.",
                          static_cast<unsigned long>(entityData_.size()), static_cast<unsigned long>(properties_.size()),
                          entityClass_->name()));
    // Values and stacks belong to one row and start afresh. The cached descriptions stay, because
    // they depend on the headers and classes, which do not change between rows.
    entityValues_ = base::Dictionary();
    classStack_.assign(1, entityClass_);
    propertyNameStack_.clear();
    if (nilNames.empty()) return std::nullopt;
    return nilNames;
}

// ---- Steps

std::string STWUnitTestDataCoder::getQualifiedPropertyName(std::string_view key) const {
    // At the top level the key is its own name. While a nested "address" is being built, the key
    // "city" becomes "address.city", matching the header's form.
    if (propertyNameStack_.empty()) return std::string(key);
    std::string name;
    for (const auto& part : propertyNameStack_) {
        if (!name.empty()) name += ".";
        name += part;
    }
    return name + "." + std::string(key);
}

std::string STWUnitTestDataCoder::typeForProperty(std::string_view key) const {
    // The key is looked up in the class now being built, so it must be the bare key and not the
    // qualified name.
    const base::Class* cls = classStack_.back();
    const base::Property* property = cls->property(key);
    // A header that the class has no property for stops the decoding with an error instead of
    // passing as an absent value.
    if (!property) fail(base::format("Unknown property ‘%@’ for class ‘%@’", key, cls->name()));
    return PropertyCodeToStandardTypeString(property->attributes());
}

std::optional<std::size_t> STWUnitTestDataCoder::columnOf(const std::string& qualifiedName) const {
    auto it = std::find(properties_.begin(), properties_.end(), qualifiedName);
    if (it == properties_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - properties_.begin());
}

// An exact header wins over the nested and reference forms. Both hits and misses are cached under
// the qualified name, so the headers are scanned once for each name.
std::shared_ptr<PropertyDescription> STWUnitTestDataCoder::descriptionForProperty(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    if (unknownProperties_.contains(q)) return nullptr;
    if (auto cached = propertyDescriptions_.find(q); cached != propertyDescriptions_.end()) return cached->second;

    std::shared_ptr<PropertyDescription> description;
    if (auto column = columnOf(q)) {
        description = std::make_shared<PropertyDescription>(typeForProperty(key), *column);
    } else {
        const std::string nested = std::string(key) + ".";
        const std::string reference = std::string(key) + "*";
        // The first matching header decides. "address.city" makes "address" a nested object, and
        // "owner*name" makes "owner" a reference matched on "name". For a nested object the index
        // is merely that of its first column.
        for (std::size_t i = 0; i < properties_.size() && !description; ++i) {
            if (properties_[i].starts_with(nested)) {
                description = std::make_shared<PropertyDescription>(typeForProperty(key), i);
            } else if (properties_[i].starts_with(reference)) {
                std::string type = typeForProperty(key);
                // A declared type "CustomerRef" is searched for as "Customer". The length test
                // leaves at least two characters of the name.
                if (type.size() > 4 && type.ends_with("Ref")) type.resize(type.size() - 3);
                description = std::make_shared<PropertyDescription>(std::move(type), i, properties_[i].substr(reference.size()));
            }
        }
    }
    // Keys without a column are ordinary, since an entity may ask for more than the headers
    // supply, so they are remembered and answered with null.
    if (!description) {
        unknownProperties_.insert(q);
        return nullptr;
    }
    propertyDescriptions_[q] = description;
    return description;
}

base::Value STWUnitTestDataCoder::callSpecialHandlerForProperty(std::string_view key, const base::Value& value) {
    auto manager = manager_.lock();
    if (!manager) return base::Value();
    // The handler also gets the values decoded so far in this row, so the order in which an entity
    // decodes its keys decides what a handler can look up.
    return manager->handleSpecialMethodForPropertyName(key, value, entityValues_);
}

base::Value STWUnitTestDataCoder::callSpecialHandlerForNumericProperty(const std::string& qualifiedName, std::size_t index) {
    const auto& raw = entityData_.at(index);
    // A nil cell becomes an empty text here, which the numeric readers turn into 0 or false.
    // Commas are gone before a handler sees the text.
    base::Value value(withoutCommas(raw ? *raw : std::string()));
    auto manager = manager_.lock();
    if (manager && manager->hasSpecialMethodForPropertyName(qualifiedName))
        value = manager->handleSpecialMethodForPropertyName(qualifiedName, value, entityValues_);
    return value;
}

// ---- Converters

std::optional<STWUnitTestDataCoder::Converter> STWUnitTestDataCoder::simpleClass(std::string_view type) {
    if (type == base::Class::kString) return Converter::String;
    if (type == base::Class::kNumber) return Converter::Number;
    if (type == base::Class::kDecimalNumber) return Converter::Decimal;
    if (type == base::Class::kDate) return Converter::Date;
    // Unsupported is still a match, unlike no answer: the caller stops with a null value instead
    // of trying the type as a nested class.
    if (type == base::Class::kData || type == base::Class::kObject) return Converter::Unsupported;
    return std::nullopt;
}

// Asked after simpleClass has given no answer. No answer here either sends the caller on to
// references and nested objects.
std::optional<STWUnitTestDataCoder::Converter> STWUnitTestDataCoder::collectionClass(std::string_view type) {
    if (type == base::Class::kArray) return Converter::Array;
    if (type == base::Class::kDictionary || type == base::Class::kData) return Converter::Unsupported;
    return std::nullopt;
}

base::Value STWUnitTestDataCoder::convert(Converter converter, const std::string& value) {
    switch (converter) {
        case Converter::String: return newNSStringWithValue(value);
        case Converter::Number: return newNSNumberWithValue(value);
        case Converter::Decimal: return newNSDecimalNumberWithValue(value);
        case Converter::Date: return newNSDateWithValue(value);
        case Converter::Array: return resolveNSArrayWithIdentifier(value);
        case Converter::Unsupported: return unsupportedWithValue(value);
    }
    return base::Value();
}

base::Value STWUnitTestDataCoder::newNSStringWithValue(const std::string& value) { return base::Value(value); }

// A leading letter chooses the numeric type and the rest is the number: "i42" gives 42, "s70000"
// wraps to 4464 in 16 bits, and "S-1" gives 65535.
base::Value STWUnitTestDataCoder::newNSNumberWithValue(const std::string& value) {
    // An empty text has no first character to switch on, and taking its substring from 1 would
    // throw.
    if (value.empty()) return base::Value(std::int64_t{0});
    const base::Value rest(std::string_view(value).substr(1));
    switch (value[0]) {
        case 'B': return base::Value(readBool(rest));
        case 'c':
        case 'C': {
            if (value.size() < 2) fail("At least two characters are required in the input data.");
            // The whole code point is read and then cut to its low 8 bits. "cA" gives 65; with the
            // character U+00E9 the signed form gives -23 and the unsigned form 233.
            const std::uint32_t code = codePointAt(value, 1);
            if (value[0] == 'c') return base::Value(static_cast<std::int64_t>(static_cast<signed char>(code)));
            return base::Value(static_cast<std::int64_t>(static_cast<unsigned char>(code)));
        }
        case 's': return base::Value(static_cast<std::int64_t>(static_cast<std::int16_t>(readInteger(rest))));
        case 'S': return base::Value(static_cast<std::int64_t>(static_cast<std::uint16_t>(readInteger(rest))));
        case 'i': return base::Value(static_cast<std::int64_t>(readInt32(rest)));
        case 'I': return base::Value(static_cast<std::int64_t>(static_cast<std::uint32_t>(readInt32(rest))));
        case 'l':
        case 'q':
        case 'n':
        case 'L':
        case 'Q':
        case 'N': return base::Value(readInteger(rest));  // unsigned: the same 64 bits
        // Passing through float rounds to single precision, as a stored float would.
        case 'f': return base::Value(static_cast<double>(static_cast<float>(readDouble(rest))));
        case 'd': return base::Value(readDouble(rest));
        default: {
            // Without a type letter the text itself is the number, and this is the one branch that
            // removes commas. A point chooses a single-precision value, otherwise an integer:
            // "1,250.5" gives 1250.5 and "1,250" gives 1250.
            const base::Value plain(withoutCommas(value));
            if (value.find('.') != std::string::npos)
                return base::Value(static_cast<double>(static_cast<float>(readDouble(plain))));
            return base::Value(readInteger(plain));
        }
    }
}

base::Value STWUnitTestDataCoder::newNSDecimalNumberWithValue(const std::string& value) {
    // The text is handed over as it stands, commas included, and takes no detour through a double
    // here.
    return base::Value(base::Decimal::fromString(value));
}

// The text is a number of days from today, and the result is noon of that day: "0" is today, "-1"
// yesterday. The result therefore moves with the clock. Noon keeps away from midnight, where a
// daylight saving change could push the time into another day.
base::Value STWUnitTestDataCoder::newNSDateWithValue(const std::string& value) {
    const base::Calendar calendar = base::Calendar::currentCalendar();
    base::DateComponents today = calendar.components(base::Clock::now());
    today.hour = 12;
    today.minute = 0;
    today.second = 0;
    today.nanosecond = 0;
    // The weekday came from the same date and is redundant, so it is cleared to leave the other
    // fields to fix the day.
    today.weekday.reset();
    const auto noon = calendar.dateFromComponents(today);
    if (!noon) return base::Value();
    return base::Value(calendar.dateByAddingDays(*noon, readInteger(base::Value(value))));
}

base::Value STWUnitTestDataCoder::resolveNSArrayWithIdentifier(const std::string& value) {
    // Lists live in the manager, so an expired manager or an unknown identifier gives null.
    auto manager = manager_.lock();
    if (!manager) return base::Value();
    auto list = manager->arrayForIdentifier(value);
    return list ? base::Value(std::move(*list)) : base::Value();
}

base::Value STWUnitTestDataCoder::unsupportedWithValue(const std::string&) { return base::Value(); }

base::Value STWUnitTestDataCoder::resolveReferenceToClass(const base::Class* cls, const std::string& property,
                                                          const std::string& value) const {
    if (!cls) return base::Value();
    // Lists are searched from the last to the first, but elements within a list from the front, so
    // a match in a later list hides one in an earlier list.
    for (auto list = referenceableEntities_.rbegin(); list != referenceableEntities_.rend(); ++list) {
        if (!*list) continue;
        for (const auto& element : **list) {
            auto object = element.asObject();
            if (!object || !object->objectClass() || !object->objectClass()->isSubclassOf(*cls)) continue;
            const base::Value held = object->valueForKey(property);
            // Only a property that holds text can match, and the comparison is exact; a property
            // holding the number 7 does not match the text "7".
            if (held.asString() && *held.asString() == value) return element;
        }
    }
    return base::Value();
}

// ---- Keyed decoding

base::Value STWUnitTestDataCoder::decodeObjectForKey(std::string_view key) {
    // The routes are tried in a fixed order: special handler, simple type, collection, reference,
    // nested object. Moving the nested route up would send plain types to a class lookup.
    auto description = descriptionForProperty(key);
    if (!description) return base::Value();
    const auto& raw = entityData_.at(description->index());
    const base::Value rawValue = raw ? base::Value(*raw) : base::Value();
    const std::string text = raw ? *raw : std::string();

    base::Value result;
    auto manager = manager_.lock();
    // The handler is looked up by the bare key, whereas the scalar calls use the qualified name.
    // It receives null for a nil cell.
    if (manager && manager->hasSpecialMethodForPropertyName(key)) {
        result = callSpecialHandlerForProperty(key, rawValue);
    } else if (auto simple = simpleClass(description->type())) {
        // A nil cell must stay null here. Converting its empty text would turn a number into 0 and
        // a date into today.
        if (raw) result = convert(*simple, text);
    } else if (auto collection = collectionClass(description->type())) {
        result = convert(*collection, text);
    } else if (!description->referencedProperty().empty()) {
        result = resolveReferenceToClass(base::Class::named(description->type()), description->referencedProperty(), text);
    } else {
        const base::Class* nestedClass = base::Class::named(description->type());
        if (!nestedClass) fail(base::format("Complex property type '%@' not found.", description->type()));
        // Both stacks move together before the nested class decodes, because its calls come back
        // to this coder and need the new class for types and the longer path for columns.
        classStack_.push_back(nestedClass);
        propertyNameStack_.emplace_back(key);
        std::shared_ptr<base::Object> nested;
        try {
            nested = nestedClass->makeWithCoder(*this);
        } catch (...) {
            // Undone on failure as well, or later keys would be looked up in the nested class
            // under the wrong path.
            classStack_.pop_back();
            propertyNameStack_.pop_back();
            throw;
        }
        classStack_.pop_back();
        propertyNameStack_.pop_back();
        if (nested) result = base::Value(nested);
    }
    // Null results are not recorded, so a handler cannot tell a nil value from a key that was not
    // decoded. Object values are filed under the bare key, scalars under the qualified name.
    if (!result.isNull()) entityValues_.set(std::string(key), result);
    return result;
}

// The scalar calls share one pattern: find the column by its exact qualified name, fetch the text
// or handler's answer, read it, record it. They do not consult the property's declared type. A
// missing column gives false or zero and records nothing.
bool STWUnitTestDataCoder::decodeBoolForKey(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    auto column = columnOf(q);
    if (!column) return false;
    const bool result = readBool(callSpecialHandlerForNumericProperty(q, *column));
    entityValues_.set(q, base::Value(result));
    return result;
}

std::int32_t STWUnitTestDataCoder::decodeInt32ForKey(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    auto column = columnOf(q);
    if (!column) return 0;
    // Numbers beyond 32 bits are clamped to the nearest limit.
    const std::int32_t result = readInt32(callSpecialHandlerForNumericProperty(q, *column));
    entityValues_.set(q, base::Value(result));
    return result;
}

std::int64_t STWUnitTestDataCoder::decodeInt64ForKey(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    auto column = columnOf(q);
    if (!column) return 0;
    // Type letters have no meaning in the scalar calls: "i42" has no leading digits and reads as
    // 0.
    const std::int64_t result = readInteger(callSpecialHandlerForNumericProperty(q, *column));
    entityValues_.set(q, base::Value(result));
    return result;
}

float STWUnitTestDataCoder::decodeFloatForKey(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    auto column = columnOf(q);
    if (!column) return 0;
    // The text is read in double precision and narrowed once, and the narrowed value is the one
    // recorded.
    const float result = static_cast<float>(readDouble(callSpecialHandlerForNumericProperty(q, *column)));
    entityValues_.set(q, base::Value(result));
    return result;
}

double STWUnitTestDataCoder::decodeDoubleForKey(std::string_view key) {
    const std::string q = getQualifiedPropertyName(key);
    auto column = columnOf(q);
    if (!column) return 0;
    const double result = readDouble(callSpecialHandlerForNumericProperty(q, *column));
    // Recorded after the handler has run, so a handler for this key does not find its own result
    // for the row.
    entityValues_.set(q, base::Value(result));
    return result;
}
