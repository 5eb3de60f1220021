#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"

namespace base {
class Class;
class Property;
}  // namespace base

// Descriptor of one declared property of a registered class, read from the property's attribute text:
// name, type code, the class of an object-typed property, and getter and setter names. Immutable.
class ZKPRtmProperty : public base::Object {
public:
    // Type codes, by the character that follows "T" in the attribute text. "q" answers kLong and "Q"
    // kUnsignedLong; readers treat each pair alike.
    enum Type : std::int32_t {
        kNone = 0, kChar = 1, kInt = 2, kShort = 3, kLong = 4, kLongLong = 5, kUnsignedInt = 6,
        kUnsignedShort = 7, kUnsignedLong = 8, kUnsignedLongLong = 9, kFloat = 10, kDouble = 11, kBool = 12,
        kCharPointer = 13, kObject = 14, kClass = 15, kSelector = 16, kOther = 20,
    };

    // An empty descriptor: no name, type 0, no class, no selectors.
    ZKPRtmProperty() = default;
    // Filled from the property's name and attribute text; empty for a null property.
    explicit ZKPRtmProperty(const base::Property* property);
    // Filled from a name and an attribute text such as T@"String",&,V_name.
    ZKPRtmProperty(std::string name, std::string_view attributes);
    // The class's property of that name (the class or an ancestor); empty when there is none.
    ZKPRtmProperty(std::string_view propertyName, const base::Class* inClass);

    // The properties the class declares, then its superclass's, up to (not including) the root class.
    static std::vector<std::shared_ptr<ZKPRtmProperty>> allPropertiesOfClass(const base::Class* cls);
    // Descriptors in the order of the names, each looked up in the class and then its superclasses; names
    // found nowhere are skipped. Absent when the class or the list is absent.
    static std::optional<std::vector<std::shared_ptr<ZKPRtmProperty>>> propertiesOfClass(
        const base::Class* cls, const std::optional<std::vector<std::string>>& propNames);
    // 0 when the name or the class is absent or the class has no such property.
    static std::int32_t typeOfProperty(std::string_view propertyName, const base::Class* cls);

    // The type code of the character after "T"; kOther for a character not in the table.
    static std::int32_t typeForCharacter(char c);
    // "set" + the name with its first letter upper-cased + ":", skipping one leading "_".
    static std::string setterNameFor(std::string_view name);

    const std::string& name() const { return name_; }
    std::int32_t type() const { return type_; }
    const base::Class* klass() const { return klass_; }
    // Empty for an empty descriptor.
    const std::string& getter() const { return getter_; }
    const std::string& setter() const { return setter_; }

    std::string className() const override { return "ZKPRtmProperty"; }
    // "type=%d; klass=%@; name=%@; getter=%@; setter=%@"
    std::string description() const override;

private:
    void fill(std::string name, std::string_view attributes);

    std::string name_;
    std::int32_t type_ = kNone;
    const base::Class* klass_ = nullptr;
    std::string getter_;
    std::string setter_;
};
