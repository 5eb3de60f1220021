/*
 * Derives a property's type, accessor names and attribute text from the fields declared for it.
 * When the whole attribute text was given instead, parseAttributeOverride() takes it apart into
 * the type, read-only, accessor and ivar fields, so the name and type queries work alike for both
 * kinds, and attributes() returns the given text unchanged. Classes are looked up when asked for,
 * not when the property is made.
 */
#include "base/Property.h"

#include "base/Ascii.h"
#include "base/Class.h"
#include "base/Strings.h"

namespace base {

namespace {

std::string capitalised(std::string_view s) {
    std::string out(s);
    if (!out.empty()) out[0] = toAsciiUpper(out[0]);
    return out;
}

}  // namespace

// Type, read-only flag and ivar are reset and then come from the text alone, while a custom getter
// or setter name that is already set wins over the one in the text.
void Property::parseAttributeOverride() {
    if (!attributeOverride_) return;
    auto parts = split(*attributeOverride_, ',');  // a quoted class name holds no comma
    scalarEncoding_.clear();
    objectClassName_.clear();
    objectType_.reset();
    object_ = false;
    if (!parts.empty() && parts[0].starts_with("T")) {
        std::string_view enc = parts[0].substr(1);
        if (enc.starts_with("@")) {
            object_ = true;
            auto q = enc.find('"');
            if (q != std::string_view::npos) {
                auto end = enc.find('"', q + 1);
                // For @"String" the quotes are at 1 and 8, so 8 - 1 - 1 = 6 characters are taken
                // from position 2. Without a closing quote the rest of the text is the name.
                objectClassName_ = std::string(enc.substr(q + 1, end == std::string_view::npos ? end : end - q - 1));
            }
        } else {
            scalarEncoding_ = std::string(enc);
        }
    }
    readOnly_ = false;
    ivar_.reset();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto a = parts[i];
        if (a == "R") readOnly_ = true;
        else if (a.starts_with("G") && customGetter_.empty()) customGetter_ = std::string(a.substr(1));
        else if (a.starts_with("S") && customSetter_.empty()) customSetter_ = std::string(a.substr(1));
        else if (a.starts_with("V")) ivar_ = std::string(a.substr(1));
    }
}

std::string Property::typeEncoding() const {
    if (!object_) return scalarEncoding_;
    std::string cls = propertyClassName();
    return cls.empty() ? "@" : "@\"" + cls + "\"";
}

std::string Property::propertyClassName() const {
    if (!object_) return {};
    if (!objectClassName_.empty()) return objectClassName_;
    // The type index is resolved on each call, so a class registered after this property was made
    // is still found; until then the name is empty.
    if (objectType_) {
        if (const Class* c = Class::forTypeIndex(*objectType_)) return c->name();
    }
    return {};
}

const Class* Property::propertyClass() const {
    auto n = propertyClassName();
    return n.empty() ? nullptr : Class::named(n);
}

int Property::typeCodeForCharacter(char c) {
    switch (c) {
        case 'c': return kChar;
        case 'i': return kInt;
        case 's': return kShort;
        case 'q': return kLong;
        case 'I': return kUnsignedInt;
        case 'S': return kUnsignedShort;
        case 'Q': return kUnsignedLong;
        case 'f': return kFloat;
        case 'd': return kDouble;
        case 'B': return kBool;
        case '*': return kCString;
        case '@': return kObject;
        case '#': return kClass;
        case ':': return kSelector;
        default: return kOther;
    }
}

int Property::typeCode() const {
    if (object_) return kObject;
    if (scalarEncoding_.empty()) return kNone;
    return typeCodeForCharacter(scalarEncoding_[0]);
}

std::string Property::getterName() const { return customGetter_.empty() ? name_ : customGetter_; }

std::string Property::setterName() const {
    if (!customSetter_.empty()) return customSetter_;
    return "set" + capitalised(name_) + ":";
}

std::string Property::attributes() const {
    if (attributeOverride_) return *attributeOverride_;
    std::string out = "T" + typeEncoding();
    if (readOnly_) out += ",R";
    if (ownership_) { out += ','; out += ownership_; }
    if (dynamic_) out += ",D";
    if (nonatomic_) out += ",N";
    if (!customGetter_.empty()) out += ",G" + customGetter_;
    if (!customSetter_.empty()) out += ",S" + customSetter_;
    // A dynamic property leaves its ivar out. A read-only, non-atomic int kept in _count gives
    // "Ti,R,N,V_count".
    if (ivar_ && !dynamic_) out += ",V" + *ivar_;
    return out;
}

}  // namespace base
