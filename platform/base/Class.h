#pragma once

#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/Property.h"
#include "base/Value.h"

namespace base {

class Coder;

// A registry entry of the object runtime: name, superclass, the properties the class itself declares (in
// declaration order), adopted protocols (in registration order), optional operations answered by name and
// a factory for "class by name". Classes register once, at static-initialisation time, through
// ClassBuilder; the registry is built on first use, so registration from any file's static
// initialisers is safe. Entries live for the process. A class registered through ClassBuilder::lazy
// records only its name, types and a build function at start-up; its properties, protocols,
// operations and factory are built on the first question that needs them (once, thread-safe), so a
// program does not touch the code and data of the classes it never uses.
//
// The root class "Object" and the built-in value classes are always registered: "String", "Number",
// "DecimalNumber" (a subclass of "Number"), "Date", "Data", "Array", "Dictionary" and "Null"; they
// name the kinds that a base::Value holds (Class::forValue).
class Class {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    using Operation = std::function<Value(Object&, const std::vector<Value>&)>;

    static constexpr std::string_view kObject = "Object";
    static constexpr std::string_view kString = "String";
    static constexpr std::string_view kNumber = "Number";
    static constexpr std::string_view kDecimalNumber = "DecimalNumber";
    static constexpr std::string_view kDate = "Date";
    static constexpr std::string_view kData = "Data";
    static constexpr std::string_view kArray = "Array";
    static constexpr std::string_view kDictionary = "Dictionary";
    static constexpr std::string_view kNull = "Null";

    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    // Lookup. nullptr when nothing is registered under the name or type.
    static const Class* named(std::string_view name);
    static const Class* forType(const std::type_info& type) { return forTypeIndex(std::type_index(type)); }
    static const Class* forTypeIndex(std::type_index type);
    template <class T>
    static const Class* of() { return forType(typeid(T)); }
    static const Class& root();
    // The class of what a value holds: the built-in value classes, or an object's registered class (the
    // root class for an unregistered object type).
    static const Class& forValue(const Value& value);
    // Every registered class, in registration order.
    static std::vector<const Class*> all();
    // Every registered class that adopts the protocol itself or through a superclass, in registration
    // order.
    static std::vector<const Class*> classesConformingTo(std::string_view protocol);

    const std::string& name() const { return name_; }
    // nullptr for the root class. A superclass type that is not registered answers the root class.
    const Class* superclass() const;
    // This class or a subclass of it.
    bool isSubclassOf(const Class& other) const;
    bool isKindOf(std::string_view className) const;

    // The properties this class itself declares, in declaration order.
    std::vector<const Property*> properties() const;
    const Property* declaredProperty(std::string_view name) const;
    // The class's own property of that name, else its nearest superclass's.
    const Property* property(std::string_view name) const;
    // A property found by its name or by its getter's name ("isOpen"), up the chain.
    const Property* propertyForKey(std::string_view key) const;

    const std::vector<std::string>& protocols() const {
        built();
        return protocols_;
    }
    bool conformsTo(std::string_view protocol) const;

    // The named operation of this class or a superclass; nullptr when none answers it. An operation
    // registered without a body answers null.
    const Operation* operation(std::string_view name) const;
    // Whether instances answer the name: an operation, a property's getter or a writable property's
    // setter ("setAmount:").
    bool instancesRespondTo(std::string_view name) const;

    bool canMakeInstances() const {
        built();
        return static_cast<bool>(factory_);
    }
    // A new instance; null for a class without a factory (the value classes, abstract classes).
    std::shared_ptr<Object> makeInstance() const;
    // A new instance filled from a decoder through base::Coding::initWithCoder; null when the class
    // cannot make instances, does not adopt Coding, or the object refuses the decoder.
    std::shared_ptr<Object> makeWithCoder(Coder& coder) const;

private:
    template <class, class>
    friend class ClassBuilder;
    friend struct ClassRegistry;

    using Build = void (*)(Class&);

    Class() = default;
    static Class& registerClass(std::string_view name, const std::type_info* type, const std::type_info* superType,
                                Build build = nullptr);
    // Runs the build function of a lazily registered class, once.
    void built() const {
        if (build_) std::call_once(builtOnce_, [this] { build_(const_cast<Class&>(*this)); });
    }
    Property& addProperty(std::unique_ptr<Property> property);

    std::string name_;
    std::optional<std::type_index> type_;
    std::optional<std::type_index> superType_;
    const Class* fixedSuper_ = nullptr;
    std::vector<std::unique_ptr<Property>> properties_;
    std::vector<std::string> protocols_;
    std::vector<std::pair<std::string, Operation>> operations_;
    Factory factory_;
    Build build_ = nullptr;
    mutable std::once_flag builtOnce_;
};

}  // namespace base
