#include "runtime/ZKPRtmProperty.h"

#include <array>

#include "base/Ascii.h"
#include "base/Class.h"
#include "base/Format.h"
#include "base/Property.h"
#include "base/Strings.h"

namespace {

// Built once, on first use, and only read afterwards.
const std::array<std::int32_t, 256>& typeTable() {
    static const std::array<std::int32_t, 256> table = [] {
        std::array<std::int32_t, 256> t{};
        t.fill(ZKPRtmProperty::kOther);
        auto set = [&t](char c, std::int32_t code) { t[static_cast<unsigned char>(c)] = code; };
        set('c', ZKPRtmProperty::kChar);
        set('i', ZKPRtmProperty::kInt);
        set('s', ZKPRtmProperty::kShort);
        set('q', ZKPRtmProperty::kLong);
        set('I', ZKPRtmProperty::kUnsignedInt);
        set('S', ZKPRtmProperty::kUnsignedShort);
        set('Q', ZKPRtmProperty::kUnsignedLong);
        set('f', ZKPRtmProperty::kFloat);
        set('d', ZKPRtmProperty::kDouble);
        set('B', ZKPRtmProperty::kBool);
        set('*', ZKPRtmProperty::kCharPointer);
        set('@', ZKPRtmProperty::kObject);
        set('#', ZKPRtmProperty::kClass);
        set(':', ZKPRtmProperty::kSelector);
        return t;
    }();
    return table;
}

}  // namespace

std::int32_t ZKPRtmProperty::typeForCharacter(char c) { return typeTable()[static_cast<unsigned char>(c)]; }

std::string ZKPRtmProperty::setterNameFor(std::string_view name) {
    if (name.starts_with("_")) name.remove_prefix(1);
    std::string out = "set";
    if (!name.empty()) {
        out += base::toAsciiUpper(name[0]);
        out += name.substr(1);
    }
    out += ':';
    return out;
}

ZKPRtmProperty::ZKPRtmProperty(const base::Property* property) {
    if (property) fill(property->name(), property->attributes());
}

ZKPRtmProperty::ZKPRtmProperty(std::string name, std::string_view attributes) { fill(std::move(name), attributes); }

ZKPRtmProperty::ZKPRtmProperty(std::string_view propertyName, const base::Class* inClass)
    : ZKPRtmProperty(inClass ? inClass->property(propertyName) : nullptr) {}

void ZKPRtmProperty::fill(std::string name, std::string_view attributes) {
    name_ = std::move(name);
    const auto parts = base::split(attributes, ',');
    const std::string_view first = parts.front();
    if (first.size() > 1) {
        type_ = typeForCharacter(first[1]);
        klass_ = nullptr;
        if (first.starts_with("T@")) {
            // T@"String": the class name is the second piece of the text split at the double quote.
            const auto open = first.find('"');
            if (open != std::string_view::npos) {
                const auto close = first.find('"', open + 1);
                klass_ = base::Class::named(first.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
            }
        }
    } else {
        // No type character: not in the table.
        type_ = kOther;
    }
    bool haveGetter = false;
    bool haveSetter = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view a = parts[i];
        if (a.starts_with("G") && !haveGetter) {
            getter_ = std::string(a.substr(1));
            haveGetter = true;
        } else if (a.starts_with("S") && !haveSetter) {
            setter_ = std::string(a.substr(1));
            haveSetter = true;
        } else if (a.starts_with("V")) {
            const std::string_view ivar = a.substr(1);
            if (!haveGetter) {
                getter_ = std::string(ivar);
                haveGetter = true;
            }
            if (!haveSetter) {
                setter_ = setterNameFor(ivar);
                haveSetter = true;
            }
        }
    }
    if (!haveGetter) getter_ = name_;
    if (!haveSetter) setter_ = setterNameFor(name_);
}

std::vector<std::shared_ptr<ZKPRtmProperty>> ZKPRtmProperty::allPropertiesOfClass(const base::Class* cls) {
    std::vector<std::shared_ptr<ZKPRtmProperty>> out;
    const base::Class* root = &base::Class::root();
    for (const base::Class* c = cls; c && c != root; c = c->superclass())
        for (const base::Property* p : c->properties()) out.push_back(std::make_shared<ZKPRtmProperty>(p));
    return out;
}

std::optional<std::vector<std::shared_ptr<ZKPRtmProperty>>> ZKPRtmProperty::propertiesOfClass(
    const base::Class* cls, const std::optional<std::vector<std::string>>& propNames) {
    if (!cls || !propNames) return std::nullopt;
    std::vector<std::shared_ptr<ZKPRtmProperty>> out;
    out.reserve(propNames->size());
    const base::Class* root = &base::Class::root();
    for (const std::string& name : *propNames) {
        for (const base::Class* c = cls; c && c != root; c = c->superclass()) {
            if (const base::Property* p = c->declaredProperty(name)) {
                out.push_back(std::make_shared<ZKPRtmProperty>(p));
                break;
            }
        }
    }
    return out;
}

std::int32_t ZKPRtmProperty::typeOfProperty(std::string_view propertyName, const base::Class* cls) {
    if (propertyName.empty() || !cls) return kNone;
    const base::Property* p = cls->property(propertyName);
    return p ? ZKPRtmProperty(p).type() : kNone;
}

std::string ZKPRtmProperty::description() const {
    auto orNull = [](const std::string& s) { return s.empty() ? std::string("(null)") : s; };
    return base::format("type=%d; klass=%@; name=%@; getter=%@; setter=%@", type_,
                        klass_ ? klass_->name() : std::string("(null)"), orNull(name_), orNull(getter_),
                        orNull(setter_));
}
