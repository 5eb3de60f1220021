/*
 * Keeps the process-wide registry of classes and answers questions about them by walking from a
 * class up its superclasses. Registration takes the registry lock exclusively and look-ups by name
 * or type share it. A superclass is stored as a C++ type and resolved when asked for, so a
 * subclass may register before its superclass. Questions about properties, protocols, operations
 * or instances first run a lazy class's build function. The conversions at the end turn values
 * into the C++ types of properties.
 */
#include "base/Class.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "base/ClassBuilder.h"
#include "base/Coding.h"
#include "base/Error.h"

namespace base {

struct ClassRegistry {
    // Guards the list and both maps. The built-in pointers below are set in the constructor and
    // then stay fixed, so they are read without it.
    std::shared_mutex mutex;
    // Owns the entries; the maps hold plain pointers, which stay valid when the vector grows
    // because each entry is allocated separately.
    std::vector<std::unique_ptr<Class>> classes;
    std::unordered_map<std::string, Class*> byName;
    std::unordered_map<std::type_index, Class*> byType;
    Class* root = nullptr;
    Class* null = nullptr;
    Class* string = nullptr;
    Class* number = nullptr;
    Class* decimal = nullptr;
    Class* date = nullptr;
    Class* data = nullptr;
    Class* array = nullptr;
    Class* dictionary = nullptr;

    ClassRegistry() {
        // The root comes first because the others take it as their superclass, and "Number" must
        // exist before "DecimalNumber". The root's own null superclass is what ends every walk up
        // a chain.
        root = add(std::string(Class::kObject), &typeid(Object), nullptr);
        null = add(std::string(Class::kNull), nullptr, root);
        string = add(std::string(Class::kString), nullptr, root);
        number = add(std::string(Class::kNumber), nullptr, root);
        decimal = add(std::string(Class::kDecimalNumber), nullptr, number);
        date = add(std::string(Class::kDate), nullptr, root);
        data = add(std::string(Class::kData), nullptr, root);
        array = add(std::string(Class::kArray), nullptr, root);
        dictionary = add(std::string(Class::kDictionary), nullptr, root);
    }

    // Caller holds the lock (or is the constructor).
    Class* add(std::string name, const std::type_info* type, const Class* fixedSuper) {
        // Both duplicate checks run before anything is stored, so a refused registration leaves
        // the registry unchanged.
        if (byName.contains(name)) throw InternalInconsistency("Class " + name + " is already registered");
        if (type && byType.contains(std::type_index(*type)))
            throw InternalInconsistency("Class " + name + " registers a type that is already registered");
        // The constructor is private and open to this friend, which std::make_unique is not.
        std::unique_ptr<Class> c(new Class());
        c->name_ = std::move(name);
        if (type) c->type_ = std::type_index(*type);
        c->fixedSuper_ = fixedSuper;
        Class* raw = c.get();
        classes.push_back(std::move(c));
        byName.emplace(raw->name_, raw);
        if (type) byType.emplace(std::type_index(*type), raw);
        return raw;
    }

    static ClassRegistry& get() {
        static ClassRegistry registry;
        return registry;
    }
};

Class& Class::registerClass(std::string_view name, const std::type_info* type, const std::type_info* superType,
                            Build build) {
    auto& r = ClassRegistry::get();
    std::unique_lock lock(r.mutex);
    // Without a superclass type the class hangs directly under the root; otherwise superclass()
    // resolves the type later. The lock is held until the type and build function are set, so no
    // look-up finds a half-filled entry.
    Class* c = r.add(std::string(name), type, superType ? nullptr : r.root);
    if (superType) c->superType_ = std::type_index(*superType);
    c->build_ = build;
    return *c;
}

Property& Class::addProperty(std::unique_ptr<Property> property) {
    property->owner_ = this;
    properties_.push_back(std::move(property));
    // The reference outlives later additions, since the vector moves only the owning pointers;
    // ClassBuilder keeps it for the attribute modifiers that follow.
    return *properties_.back();
}

const Class* Class::named(std::string_view name) {
    auto& r = ClassRegistry::get();
    std::shared_lock lock(r.mutex);
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const Class* Class::forTypeIndex(std::type_index type) {
    auto& r = ClassRegistry::get();
    std::shared_lock lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const Class& Class::root() { return *ClassRegistry::get().root; }

const Class& Class::forValue(const Value& value) {
    auto& r = ClassRegistry::get();
    switch (value.type()) {
        case Value::Type::Null: return *r.null;
        case Value::Type::Bool:
        case Value::Type::Integer:
        case Value::Type::Double: return *r.number;
        case Value::Type::Decimal: return *r.decimal;
        case Value::Type::String: return *r.string;
        case Value::Type::Data: return *r.data;
        case Value::Type::Date: return *r.date;
        case Value::Type::Array: return *r.array;
        case Value::Type::Dictionary: return *r.dictionary;
        case Value::Type::Object: {
            // An object whose type has no registered class reports null here and counts as a plain
            // "Object".
            const Class* c = value.asObject()->objectClass();
            return c ? *c : *r.root;
        }
    }
    return *r.root;
}

std::vector<const Class*> Class::all() {
    auto& r = ClassRegistry::get();
    std::shared_lock lock(r.mutex);
    std::vector<const Class*> out;
    out.reserve(r.classes.size());
    for (const auto& c : r.classes) out.push_back(c.get());
    return out;
}

std::vector<const Class*> Class::classesConformingTo(std::string_view protocol) {
    std::vector<const Class*> out;
    // Walks the copy made by all(), with the lock released: conformsTo() may take the same lock to
    // resolve a superclass, and one thread must not lock a std::shared_mutex twice. Asking this
    // builds every registered class.
    for (const Class* c : all())
        if (c->conformsTo(protocol)) out.push_back(c);
    return out;
}

const Class* Class::superclass() const {
    // Set for the built-in classes and for those directly under the root. Only the root has
    // neither this nor a superclass type.
    if (fixedSuper_) return fixedSuper_;
    if (!superType_) return nullptr;
    const Class* s = forTypeIndex(*superType_);
    return s ? s : &root();
}

bool Class::isSubclassOf(const Class& other) const {
    for (const Class* c = this; c; c = c->superclass())
        if (c == &other) return true;
    return false;
}

bool Class::isKindOf(std::string_view className) const {
    for (const Class* c = this; c; c = c->superclass())
        if (c->name_ == className) return true;
    return false;
}

std::vector<const Property*> Class::properties() const {
    built();
    std::vector<const Property*> out;
    out.reserve(properties_.size());
    for (const auto& p : properties_) out.push_back(p.get());
    return out;
}

const Property* Class::declaredProperty(std::string_view name) const {
    built();
    for (const auto& p : properties_)
        if (p->name() == name) return p.get();
    return nullptr;
}

const Property* Class::property(std::string_view name) const {
    for (const Class* c = this; c; c = c->superclass())
        if (const Property* p = c->declaredProperty(name)) return p;
    return nullptr;
}

const Property* Class::propertyForKey(std::string_view key) const {
    // Names win over getter names along the whole chain: a superclass property named "isOpen" is
    // found before the class's own property "open" with the getter "isOpen".
    if (const Property* p = property(key)) return p;
    for (const Class* c = this; c; c = c->superclass()) {
        c->built();
        for (const auto& p : c->properties_)
            if (p->getterName() == key) return p.get();
    }
    return nullptr;
}

bool Class::conformsTo(std::string_view protocol) const {
    for (const Class* c = this; c; c = c->superclass())
        for (const auto& p : c->protocols())
            if (p == protocol) return true;
    return false;
}

// The nearest class wins, so a subclass replaces an inherited operation by registering the same
// name; within one class the first registered wins. The pointer leads into the class's vector and
// is valid only until another operation is added there.
const Class::Operation* Class::operation(std::string_view name) const {
    for (const Class* c = this; c; c = c->superclass()) {
        c->built();
        for (const auto& [n, op] : c->operations_)
            if (n == name) return &op;
    }
    return nullptr;
}

bool Class::instancesRespondTo(std::string_view name) const {
    if (operation(name)) return true;
    for (const Class* c = this; c; c = c->superclass())
        for (const Property* p : c->properties()) {
            if (p->getterName() == name) return true;
            // A read-only property does not answer its setter's name, but the walk goes on, so a
            // writable property of a superclass still can.
            if (!p->isReadOnly() && p->setterName() == name) return true;
        }
    return false;
}

std::shared_ptr<Object> Class::makeInstance() const {
    // The build function also installs the factory; without this call a lazy class not yet used
    // would seem unable to make instances.
    built();
    return factory_ ? factory_() : nullptr;
}

std::shared_ptr<Object> Class::makeWithCoder(Coder& coder) const {
    auto object = makeInstance();
    // A null instance passes through the cast as null, so a missing factory and a class without
    // Coding end in the same check.
    auto* coding = dynamic_cast<Coding*>(object.get());
    if (!coding || !coding->initWithCoder(coder)) return nullptr;
    return object;
}

namespace detail {

namespace {
// Text counts as well, so a string is handed on to the numeric readers; other kinds are refused.
bool isScalarNumber(const Value& v) { return v.isNumber() || v.isString(); }
}  // namespace

// As in the conversions below, null succeeds and resets the target to its empty value (here
// false), while a refusal leaves `out` untouched.
bool kvcToBool(const Value& v, bool& out) {
    if (v.isNull()) { out = false; return true; }
    if (!isScalarNumber(v)) return false;
    out = v.boolValue();
    return true;
}

bool kvcToInt64(const Value& v, std::int64_t& out) {
    if (v.isNull()) { out = 0; return true; }
    if (!isScalarNumber(v)) return false;
    out = v.integerValue();
    return true;
}

bool kvcToUInt64(const Value& v, std::uint64_t& out) {
    std::int64_t i;
    if (!kvcToInt64(v, i)) return false;
    // Goes through the signed form, so -1 becomes 18446744073709551615. The property getter casts
    // back the same way, and the value reads as -1 again.
    out = static_cast<std::uint64_t>(i);
    return true;
}

bool kvcToDouble(const Value& v, double& out) {
    if (v.isNull()) { out = 0; return true; }
    if (!isScalarNumber(v)) return false;
    out = v.doubleValue();
    return true;
}

bool kvcToString(const Value& v, std::string& out) {
    if (v.isNull()) { out.clear(); return true; }
    if (const std::string* text = v.asString()) {  // (copied into the property's own buffer, no temporary)
        out = *text;
        return true;
    }
    // Strings have returned above, so what passes here is a number, stored as its text.
    if (!isScalarNumber(v)) return false;
    out = v.stringValue();
    return true;
}

bool kvcToDecimal(const Value& v, Decimal& out) {
    if (v.isNull()) { out = Decimal(); return true; }
    if (!isScalarNumber(v)) return false;
    out = v.decimalValue();
    return true;
}

}  // namespace detail

}  // namespace base
