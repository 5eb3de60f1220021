#pragma once

#include <memory>

namespace base {

class Object;

// Adopted by objects that make copies of themselves. An immutable object may answer itself.
class Copying {
public:
    virtual ~Copying() = default;
    virtual std::shared_ptr<Object> copy() const = 0;
};

// Adopted by objects that have a changeable counterpart.
class MutableCopying {
public:
    virtual ~MutableCopying() = default;
    virtual std::shared_ptr<Object> mutableCopy() const = 0;
};

}  // namespace base
