#include "base/Object.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Class.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace base {

struct Object::Associations {
    std::vector<std::pair<const void*, std::shared_ptr<void>>> entries;
};

namespace {
base::Mutex& associationsLock() {
    static base::Mutex lock;
    return lock;
}
}  // namespace

Object::~Object() {
    // No other thread reaches an object being destroyed, and the release of its last owner ordered every
    // association made before this read: only an object that has associations takes the lock.
    if (!associations_) return;
    Associations* associations = nullptr;
    {
        std::lock_guard lock(associationsLock());
        associations = std::exchange(associations_, nullptr);
    }
    // Released outside the lock: an associated object's destructor may touch associations of others.
    delete associations;
}

void Object::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    std::shared_ptr<void> previous;
    {
        std::lock_guard lock(associationsLock());
        if (!associations_) {
            if (!value) return;
            associations_ = new Associations;
        }
        auto& entries = associations_->entries;
        auto it = std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; });
        if (it != entries.end()) {
            previous = std::move(it->second);
            if (value) it->second = std::move(value);
            else entries.erase(it);
        } else if (value) {
            entries.emplace_back(key, std::move(value));
        }
    }
}

std::shared_ptr<void> Object::associatedObject(const void* key) const {
    std::lock_guard lock(associationsLock());
    if (!associations_) return nullptr;
    for (const auto& [k, v] : associations_->entries)
        if (k == key) return v;
    return nullptr;
}

std::string Object::className() const {
    const Class* c = objectClass();
    return c ? c->name() : std::string(Class::kObject);
}

std::string Object::description() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, ": %p>", static_cast<const void*>(this));
    return "<" + className() + buf;
}

const Class* Object::objectClass() const { return Class::forType(typeid(*this)); }

bool Object::isKindOfClass(std::string_view name) const {
    if (const Class* c = objectClass()) return c->isKindOf(name);
    return name == Class::kObject || name == className();
}

bool Object::conformsTo(std::string_view protocol) const {
    const Class* c = objectClass();
    return c && c->conformsTo(protocol);
}

bool Object::respondsTo(std::string_view name) const {
    const Class* c = objectClass();
    return c && c->instancesRespondTo(name);
}

Value Object::perform(std::string_view name) { return perform(name, {}); }

Value Object::perform(std::string_view name, const std::vector<Value>& arguments) {
    const Class* c = objectClass();
    const Class::Operation* op = c ? c->operation(name) : nullptr;
    return op ? (*op)(*this, arguments) : Value();
}

Value Object::valueForKey(std::string_view key) const {
    const Class* c = objectClass();
    const Property* p = c ? c->propertyForKey(key) : nullptr;
    return p ? p->get(*this) : Value();
}

bool Object::setValueForKey(const Value& value, std::string_view key) {
    const Class* c = objectClass();
    const Property* p = c ? c->property(key) : nullptr;
    if (!p) return setValueForUndefinedKey(value, key);
    return p->set(*this, value);
}

bool Object::setValueForUndefinedKey(const Value&, std::string_view) { return false; }

Value Object::valueForKeyPath(std::string_view keyPath) const {
    auto dot = keyPath.find('.');
    if (dot == std::string_view::npos) return valueForKey(keyPath);
    return base::valueForKeyPath(valueForKey(keyPath.substr(0, dot)), keyPath.substr(dot + 1));
}

bool Object::setValueForKeyPath(const Value& value, std::string_view keyPath) {
    auto dot = keyPath.rfind('.');
    if (dot == std::string_view::npos) return setValueForKey(value, keyPath);
    auto target = valueForKeyPath(keyPath.substr(0, dot)).asObject();
    return target && target->setValueForKey(value, keyPath.substr(dot + 1));
}

Value valueForKey(const Value& target, std::string_view key) {
    if (auto o = target.asObject()) return o->valueForKey(key);
    if (const auto* d = target.asDictionary()) return d->get(key);
    if (const auto* a = target.asArray()) {
        Array out;
        out.reserve(a->size());
        for (const auto& e : *a) out.push_back(valueForKey(e, key));
        return Value(std::move(out));
    }
    return Value();
}

Value valueForKeyPath(const Value& target, std::string_view keyPath) {
    if (const auto* a = target.asArray()) {
        Array out;
        out.reserve(a->size());
        for (const auto& e : *a) out.push_back(valueForKeyPath(e, keyPath));
        return Value(std::move(out));
    }
    auto dot = keyPath.find('.');
    if (dot == std::string_view::npos) return valueForKey(target, keyPath);
    return valueForKeyPath(valueForKey(target, keyPath.substr(0, dot)), keyPath.substr(dot + 1));
}

}  // namespace base
