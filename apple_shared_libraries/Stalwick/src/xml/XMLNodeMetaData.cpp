/*
 * Converts one property's value to text and back, following a type code worked out when the node
 * is built. The constructor gets that code from getPropertyType and looks the property up once.
 * Reading then runs through propertyFor, propertyValue and valueText; writing runs through
 * setXMLText, one of the text conversions and setPropertyValue. The XML and JSON forms share
 * valueText and differ in their escaping. A null object is logged and gives empty text, or no
 * change when writing.
 */
#include "xml/XMLNodeMetaData.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

#include "base/Class.h"
#include "base/Format.h"
#include "base/Property.h"
#include "base/Strings.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLValueText.h"

namespace {

// The order of the tests matters: booleans are held back from the integer branch, and a decimal is
// printed from its own digits before the double branch is tried. A null value gives empty text.
std::string numberText(const base::Value& v, bool single) {
    if (auto i = v.asInteger(); i && !v.isBool()) return std::to_string(*i);
    if (const base::Decimal* d = v.asDecimal()) return d->toString();
    if (v.isBool()) return *v.asBool() ? "1" : "0";
    if (auto d = v.asDouble()) {
        char buf[64];
        // to_chars gives the shortest text that reads back to the same number. Narrowing to float
        // first makes a stored 0.1f print as 0.1 and not as 0.10000000149011612. It writes no
        // terminator, so the string is cut at r.ptr.
        std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(*d))
                                        : std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    if (v.isNull()) return {};
    return v.stringValue();
}

// Leading white space, an optional sign and leading zeros skipped; then Y, y, T, t or 1 to 9.
bool boolFromText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    // Nothing but blanks, a sign and zeros counts as false. So " +007" stops at the 7 and is true,
    // "0" ends here, and "-0.5" stops at the point and is false.
    if (i >= s.size()) return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// Reads the leading digits and ignores what follows, so "12abc" gives 12 and text without digits
// gives 0. Values outside the 32-bit range are clamped to its nearest end.
std::int32_t int32FromText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping inside the loop keeps the next v * 10 + 9 at 21474836489 or less, so a digit run
        // of any length cannot overflow the 64-bit value.
        if (v > 2147483648LL) {
            v = 2147483648LL;
        }
    }
    // The cap is one more than the largest positive result, so "-2147483648" comes out exact; the
    // next line trims the positive case to 2147483647.
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<std::int32_t>(v);
}

double doubleFromText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    // from_chars accepts neither leading white space nor a plus sign, so both are removed first.
    // It ignores the locale: the decimal separator is always a point.
    s.remove_prefix(i);
    if (s.starts_with("+")) s.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // Text with no number and a number out of range, such as "1e999", both give 0. Trailing text
    // is ignored: "3.5kg" gives 3.5.
    if (r.ec != std::errc()) return 0;
    return d;
}

}  // namespace

std::int32_t getPropertyType(const base::Class* cls, std::string_view propertyName) {
    const base::Property* p = cls ? cls->property(propertyName) : nullptr;
    // A null class or an unknown property leaves the encoding empty, which takes the default
    // branch and yields kString.
    const std::string encoding = p ? p->typeEncoding() : std::string();
    const char c = encoding.empty() ? '\0' : encoding[0];
    switch (c) {
        case 'c': return XMLNodeMetaData::kBoolean;
        case 'i':
        case 'l': return XMLNodeMetaData::kInteger;
        case 'f': return XMLNodeMetaData::kFloat;
        case 'd': return XMLNodeMetaData::kDouble;
        case '@': {
            // The four classes are looked up once, when the first object-typed property is met,
            // and reused by later calls.
            static const base::Class* date = base::Class::named(base::Class::kDate);
            static const base::Class* string = base::Class::named(base::Class::kString);
            static const base::Class* decimal = base::Class::named(base::Class::kDecimalNumber);
            static const base::Class* number = base::Class::named(base::Class::kNumber);
            const base::Class* k = getPropertyClass(encoding);
            if (isClassKindOf(k, date)) return XMLNodeMetaData::kDate;
            if (isClassKindOf(k, string)) return XMLNodeMetaData::kString;
            // Decimal is tested before number, so a class that is a kind of both gets kDecimal.
            if (isClassKindOf(k, decimal)) return XMLNodeMetaData::kDecimal;
            if (isClassKindOf(k, number)) return XMLNodeMetaData::kInteger;
            return XMLNodeMetaData::kObject;
        }
        default: return XMLNodeMetaData::kString;
    }
}

const base::Class* getClassForProperty(const base::Class* cls, std::string_view propertyName) {
    const base::Property* p = cls ? cls->property(propertyName) : nullptr;
    return p ? p->propertyClass() : nullptr;
}

const base::Class* getPropertyClass(std::string_view typeText) {
    const auto open = typeText.find('"');
    if (open == std::string_view::npos) return nullptr;
    const auto close = typeText.find('"', open + 1);
    if (close == std::string_view::npos) return nullptr;
    // For the type text @"NSDate" the quotes are at 1 and 8, so six characters from position 2 are
    // looked up. Text without a quoted name returned null above, which getPropertyType turns into
    // kObject.
    return base::Class::named(typeText.substr(open + 1, close - open - 1));
}

bool isClassKindOf(const base::Class* cls, const base::Class* other) {
    // Null on either side gives false, so callers can pass the result of a failed lookup straight
    // in.
    return cls && other && cls->isSubclassOf(*other);
}

XMLNodeMetaData::XMLNodeMetaData(std::string name, std::optional<std::string> propertyName, const base::Class* klass)
    : name_(std::move(name)), klass_(klass), hasPropertyName_(propertyName.has_value()) {
    // hasPropertyName_ is set in the initializer list, before the argument is moved from here. The
    // name must be settled before the type and the property are looked up by it.
    propertyName_ = propertyName ? std::move(*propertyName) : name_;
    if (!klass_)
        type_ = kObject;
    else if (!hasPropertyName_)
        type_ = kString;
    else
        type_ = getPropertyType(klass_, propertyName_);
    // A node typed kString for want of a property name is still bound to the property called like
    // the node, if the class has one.
    if (klass_) property_ = klass_->property(propertyName_);
}

// propertyName_ stays empty, and setXMLText and propertyFor take that to mean there is no property
// to reach.
XMLNodeMetaData::XMLNodeMetaData(std::string name, NoProperty) : name_(std::move(name)), type_(kObject) {}

std::shared_ptr<XMLNodeMetaData> XMLNodeMetaData::copy() const {
    // Passing the property name only if it was given makes the constructor choose the type by the
    // same rule again; a defaulted name passed as a given one could change kString to another
    // type.
    return std::make_shared<XMLNodeMetaData>(name_, hasPropertyName_ ? std::optional(propertyName_) : std::nullopt,
                                             klass_);
}

namespace {

// The registered class of an object's dynamic type, remembered per thread for the last few types.
const base::Class* classOf(const base::Object& object) {
    struct Entry {
        const std::type_info* type;
        const base::Class* cls;
    };
    // Being thread-local, the cache needs no lock. Unused entries have a null type, which matches
    // no object.
    thread_local Entry cache[4] = {};
    thread_local unsigned next = 0;
    const std::type_info* type = &typeid(object);
    for (const Entry& e : cache)
        if (e.type == type) return e.cls;
    const base::Class* cls = object.objectClass();
    // The four entries are replaced in turn. A null result is not stored, so a class registered
    // later is still found.
    if (cls) cache[next++ % 4] = {type, cls};  // registrations are never removed
    return cls;
}

}  // namespace

const base::Property* XMLNodeMetaData::propertyFor(const base::Object& object) const {
    const base::Class* cls = classOf(object);
    if (!cls) return nullptr;
    // Comparing with the declaring class, not klass_, lets an inherited property serve objects of
    // other classes below the same base. Any other object is searched by name in its own class.
    if (property_ && cls->isSubclassOf(property_->declaringClass())) return property_;
    return propertyName_.empty() ? nullptr : cls->property(propertyName_);
}

base::Value XMLNodeMetaData::propertyValue(const base::Object& object) const {
    const base::Property* p = propertyFor(object);
    return p ? p->get(object) : base::Value();
}

bool XMLNodeMetaData::setPropertyValue(base::Object& object, const base::Value& value) const {
    const base::Property* p = propertyFor(object);
    return p && p->set(object, value);
}

std::string XMLNodeMetaData::valueText(const base::Object* object, bool escape) const {
    if (!object) {
        ZKP_LOG_ERROR("Attempting to get attribute from a nil object.");
        return {};
    }
    // Clearing the bit turns kObject, 0x18000, into 0x8000, which matches none of the named kinds
    // and so reaches the default branch.
    const std::int32_t kind = type_ & ~kObjectBit;
    // Booleans are written as words here, while numberText writes 1 or 0; boolFromText reads both
    // forms.
    if (kind == kBoolean) return propertyValue(*object).boolValue() ? "true" : "false";
    if (kind != kInteger && kind != kFloat && kind != kDouble && kind != kDate && kind != kString && kind != kDecimal &&
        propertyName_.empty())
        return {};
    const base::Value v = propertyValue(*object);
    switch (kind) {
        case kInteger:
        case kFloat:
        case kDouble: return numberText(v, kind == kFloat);
        case kDate: {
            auto d = v.asDate();
            return d ? zkpZuluDateString(*d) : std::string();
        }
        case kString:
            if (v.isNull()) return {};
            return escape ? zkpEscapeXML(v.description()) : v.description();
        case kDecimal: {
            // The property may hold something other than a decimal, which is then printed by
            // numberText.
            if (const base::Decimal* d = v.asDecimal()) return d->toString();
            return v.isNull() ? std::string() : numberText(v, false);
        }
        default: return v.isNull() ? std::string() : v.description();
    }
}

std::string XMLNodeMetaData::getValue(const base::Object* object) const { return valueText(object, true); }

std::string XMLNodeMetaData::getRawValue(const base::Object* object) const { return valueText(object, false); }

void XMLNodeMetaData::setXMLText(std::string_view text, base::Object* object) const {
    if (!object) {
        ZKP_LOG_ERROR("Attempting to set value on a nil object.");
        return;
    }
    if (propertyName_.empty()) return;
    base::Value value;
    switch (type_ & ~kObjectBit) {
        case kBoolean: value = base::Value(boolFromText(text)); break;
        case kInteger: value = base::Value(int32FromText(text)); break;
        case kFloat:
        case kDouble: value = base::Value(doubleFromText(text)); break;
        case kDate:
            // Text that is no date is logged under the node's name and empty text is passed over
            // quietly; in both cases the default value goes on to the setter.
            if (auto d = parseDateString(text)) value = base::Value(*d);
            else if (!text.empty())
                logInvalidDateInField(name_);
            break;
        case kDecimal: value = base::Value(base::Decimal::fromString(text)); break;
        default: value = base::Value(text); break;
    }
    // A value the property cannot take leaves it unchanged.
    (void)setPropertyValue(*object, value);
}

std::string XMLNodeMetaData::toXML(const base::Value& object) const { return getValue(object.asObject().get()); }

std::string XMLNodeMetaData::toJSON(const base::Value& object) const {
    std::string out;
    // The raw text is used because JSON has its own escaping: with XML escaping as well, "a & b"
    // would reach the reader as "a &amp; b".
    zkpAppendEscapedJSON(out, getRawValue(object.asObject().get()));
    return out;
}

bool XMLNodeMetaData::isNameEqual(std::string_view name) const { return base::equalsCaseInsensitive(name_, name); }

std::string XMLNodeMetaData::description() const {
    return base::format("<%@ name=%@; propertyName=%@; type=%d>", className(), name_, propertyName_, type_);
}
