#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Class;
class Value;

// Root of every model, controller and service object.
//
// A class registered with the runtime (ClassBuilder, in its .cpp) answers its registered name from
// className() without overriding it; an unregistered class overrides className() itself. The other
// runtime questions (kind of class, key-value coding, optional operations) work through the registered
// entry of the object's dynamic type.
class Object {
public:
    Object() = default;
    // Associated objects belong to one object: copies start without any.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();
    // The class's exact documented name; configuration and analytics read it as data.
    virtual std::string className() const;
    virtual std::string description() const;
    virtual bool isEqual(const Object& other) const { return this == &other; }
    virtual std::size_t hash() const { return reinterpret_cast<std::size_t>(this); }

    // The registered entry of the dynamic type; nullptr when the type is not registered.
    const Class* objectClass() const;
    // Whether the object's class is the named class or one of its subclasses ("Object" always holds).
    bool isKindOfClass(std::string_view name) const;
    bool conformsTo(std::string_view protocol) const;
    // Whether the object answers the named operation: a registered operation, a property's getter
    // name or (for a writable property) its setter name such as "setAmount:".
    bool respondsTo(std::string_view name) const;
    // Performs a registered operation; a null Value when the object does not answer it.
    Value perform(std::string_view name);
    Value perform(std::string_view name, const std::vector<Value>& arguments);

    // Key-value coding over the declared properties of the class and its superclasses. A key names a
    // property (or its getter). Unknown keys read as null; setting one goes to setValueForUndefinedKey.
    Value valueForKey(std::string_view key) const;
    // Converts as the property's kind needs (text to number for scalars, number to text for strings);
    // false when the value cannot be converted, or when there is no such property and
    // setValueForUndefinedKey answers false.
    bool setValueForKey(const Value& value, std::string_view key);
    // The hook for a key that names no property; false here.
    virtual bool setValueForUndefinedKey(const Value& value, std::string_view key);
    // Dotted path; an array on the way answers the array of each element's value for the rest.
    Value valueForKeyPath(std::string_view keyPath) const;
    virtual bool setValueForKeyPath(const Value& value, std::string_view keyPath);

    // Associated objects: values attached to this object under a key (any address), kept until they are
    // replaced or removed or this object is destroyed, then released after its own destructors ran.
    // Setting a null value removes the key. Thread-safe.
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);
    std::shared_ptr<void> associatedObject(const void* key) const;

private:
    struct Associations;
    Associations* associations_ = nullptr;  // guarded by a process-wide lock
};

using ObjectRef = std::shared_ptr<Object>;

// Key-value coding on any value: an object answers through its properties, a dictionary by its keys, an
// array with the array of its elements' answers; anything else answers null.
Value valueForKey(const Value& target, std::string_view key);
Value valueForKeyPath(const Value& target, std::string_view keyPath);

}  // namespace base
