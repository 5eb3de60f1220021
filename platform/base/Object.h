#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace base {

// Root of every model, controller and service object.
class Object {
public:
    virtual ~Object() = default;
    // The class's exact documented name; configuration and analytics read it as data.
    virtual std::string className() const { return "Object"; }
    virtual std::string description() const;
    virtual bool isEqual(const Object& other) const { return this == &other; }
    virtual std::size_t hash() const { return reinterpret_cast<std::size_t>(this); }
};

using ObjectRef = std::shared_ptr<Object>;

}  // namespace base
