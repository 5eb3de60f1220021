#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "base/Value.h"

namespace base {

class Class;

// One declared property of a registered class: its name, the attribute text the platform writes for it,
// and a getter and a setter on base::Value. Made by ClassBuilder; immutable once its class is built.
class Property {
public:
    using Getter = std::function<Value(const Object&)>;
    // False when the value cannot be converted to the property's kind.
    using Setter = std::function<bool(Object&, const Value&)>;

    // Type codes of the runtime's type table, by the character after "T".
    enum TypeCode : int {
        kNone = 0, kChar = 1, kInt = 2, kShort = 3, kLong = 4, kLongLong = 5, kUnsignedInt = 6,
        kUnsignedShort = 7, kUnsignedLong = 8, kUnsignedLongLong = 9, kFloat = 10, kDouble = 11, kBool = 12,
        kCString = 13, kObject = 14, kClass = 15, kSelector = 16, kOther = 20,
    };

    const std::string& name() const { return name_; }
    const Class& declaringClass() const { return *owner_; }

    // Attributes separated by ",": "T" and the type encoding first, then as declared "R" (read-only),
    // "C" / "&" / "W" (copy, strong, weak), "D" (dynamic), "N" (non-atomic), "G<getter>", "S<setter>",
    // "V<ivar>". For example T@"String",&,V_companyName or Tc,N,GisOpen,V_open.
    std::string attributes() const;
    // The text after "T" in the first attribute: "i", "q", "@\"String\"", "@".
    std::string typeEncoding() const;
    // Code of the first character of the type encoding (0 for an empty one, kOther when not in the table;
    // "q" answers kLong, "Q" kUnsignedLong).
    int typeCode() const;
    static int typeCodeForCharacter(char c);
    // For an object-typed property declared with a class, that class's name ("String", "ZKPCustomer").
    std::string propertyClassName() const;
    const Class* propertyClass() const;
    bool isObject() const { return typeCode() == kObject; }

    bool isReadOnly() const { return readOnly_; }
    // The getter's name: the custom "G" name, else the property's name.
    std::string getterName() const;
    // The setter's name: the custom "S" name, else "set" + capitalised name + ":" ("setAmount:").
    std::string setterName() const;

    Value get(const Object& object) const { return getter_ ? getter_(object) : Value(); }
    bool set(Object& object, const Value& value) const { return !readOnly_ && setter_ && setter_(object, value); }
    // A text member takes a text (none: cleared) without a boxed value in between; the same result as
    // set() with the text's value. Only where setsText().
    bool setsText() const { return !readOnly_ && static_cast<bool>(textSetter_); }
    void setText(Object& object, std::optional<std::string_view> text) const { textSetter_(object, text); }

private:
    template <class, class>
    friend class ClassBuilder;
    friend class Class;

    Property() = default;
    void parseAttributeOverride();

    std::string name_;
    const Class* owner_ = nullptr;
    // The type: a scalar encoding ("i"), or an object with a fixed class name, a C++ type looked up in the
    // registry when asked (registration order across files is free), or neither (any object).
    std::string scalarEncoding_;
    std::string objectClassName_;
    std::optional<std::type_index> objectType_;
    bool object_ = false;
    // Declared attributes.
    bool readOnly_ = false;
    char ownership_ = 0;  // 'C', '&', 'W' or none
    bool dynamic_ = false;
    bool nonatomic_ = false;
    std::string customGetter_;
    std::string customSetter_;
    std::optional<std::string> ivar_;
    std::optional<std::string> attributeOverride_;  // the whole text, as given
    Getter getter_;
    Setter setter_;
    std::function<void(Object&, std::optional<std::string_view>)> textSetter_;
};

}  // namespace base
