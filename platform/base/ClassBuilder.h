#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Class.h"
#include "base/Error.h"
#include "base/Property.h"
#include "base/Value.h"
#include "base/detail/ValuePool.h"

namespace base {

namespace detail {

// Conversions of key-value coding (Class.cpp). Each answers false when the value cannot become the kind.
bool kvcToBool(const Value& v, bool& out);
bool kvcToInt64(const Value& v, std::int64_t& out);
bool kvcToUInt64(const Value& v, std::uint64_t& out);
bool kvcToDouble(const Value& v, double& out);
bool kvcToString(const Value& v, std::string& out);
bool kvcToDecimal(const Value& v, Decimal& out);

struct KindInfo {
    std::string scalarEncoding;        // "i", "q", ... for scalars
    std::string objectClassName;       // fixed class of an object kind ("String")
    const std::type_info* objectType;  // class looked up by C++ type
    bool object;
    char ownership;
};

template <class M>
struct PropertyKind;

template <class M>
    requires std::is_arithmetic_v<M>
struct PropertyKind<M> {
    static KindInfo info() {
        std::string e;
        if constexpr (std::same_as<M, bool>) e = "c";  // the design's BOOL; .encoding("B") for a true bool
        else if constexpr (std::same_as<M, float>) e = "f";
        else if constexpr (std::is_floating_point_v<M>) e = "d";
        else if constexpr (sizeof(M) == 1) e = std::is_signed_v<M> || std::same_as<M, char> ? "c" : "C";
        else if constexpr (sizeof(M) == 2) e = std::is_signed_v<M> ? "s" : "S";
        else if constexpr (sizeof(M) == 4) e = std::is_signed_v<M> ? "i" : "I";
        else e = std::is_signed_v<M> ? "q" : "Q";
        return {e, {}, nullptr, false, 0};
    }
    static Value get(const M& m) {
        if constexpr (std::same_as<M, bool>) return Value(m);
        else if constexpr (std::is_floating_point_v<M>) return Value(static_cast<double>(m));
        else if constexpr (std::same_as<M, std::uint64_t> || std::same_as<M, unsigned long long>)
            return Value(static_cast<std::int64_t>(m));
        else return Value(static_cast<std::int64_t>(m));
    }
    static bool set(M& m, const Value& v) {
        if constexpr (std::same_as<M, bool>) {
            bool b;
            if (!kvcToBool(v, b)) return false;
            m = b;
        } else if constexpr (std::is_floating_point_v<M>) {
            double d;
            if (!kvcToDouble(v, d)) return false;
            m = static_cast<M>(d);
        } else if constexpr (std::is_unsigned_v<M> && sizeof(M) == 8) {
            std::uint64_t u;
            if (!kvcToUInt64(v, u)) return false;
            m = static_cast<M>(u);
        } else {
            std::int64_t i;
            if (!kvcToInt64(v, i)) return false;
            if constexpr (std::is_signed_v<M> && sizeof(M) < 8) {
                // Text and numbers saturate at the type's limits, as the platform's number readers do.
                constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<M>::min());
                constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<M>::max());
                i = i < lo ? lo : (i > hi ? hi : i);
            }
            m = static_cast<M>(i);
        }
        return true;
    }
};

template <class M>
    requires std::is_arithmetic_v<M>
struct PropertyKind<std::optional<M>> {
    static KindInfo info() { return {{}, std::string(Class::kNumber), nullptr, true, '&'}; }
    static Value get(const std::optional<M>& m) { return m ? PropertyKind<M>::get(*m) : Value(); }
    static bool set(std::optional<M>& m, const Value& v) {
        if (v.isNull()) { m.reset(); return true; }
        M x{};
        if (!PropertyKind<M>::set(x, v)) return false;
        m = x;
        return true;
    }
};

template <>
struct PropertyKind<std::string> {
    static KindInfo info() { return {{}, std::string(Class::kString), nullptr, true, '&'}; }
    static Value get(const std::string& m) { return Value(m); }
    static bool set(std::string& m, const Value& v) { return kvcToString(v, m); }
};

template <>
struct PropertyKind<Decimal> {
    static KindInfo info() { return {{}, std::string(Class::kDecimalNumber), nullptr, true, '&'}; }
    static Value get(const Decimal& m) { return Value(m); }
    static bool set(Decimal& m, const Value& v) { return kvcToDecimal(v, m); }
};

template <>
struct PropertyKind<Date> {
    static KindInfo info() { return {{}, std::string(Class::kDate), nullptr, true, '&'}; }
    static Value get(const Date& m) { return Value(m); }
    static bool set(Date& m, const Value& v) {
        if (v.isNull()) { m = Date(); return true; }
        auto d = v.asDate();
        if (!d) return false;
        m = *d;
        return true;
    }
};

template <>
struct PropertyKind<Data> {
    static KindInfo info() { return {{}, std::string(Class::kData), nullptr, true, '&'}; }
    static Value get(const Data& m) { return Value(m); }
    static bool set(Data& m, const Value& v) {
        if (v.isNull()) { m = Data(); return true; }
        if (!v.asData()) return false;
        m = *v.asData();
        return true;
    }
};

template <>
struct PropertyKind<Array> {
    static KindInfo info() { return {{}, std::string(Class::kArray), nullptr, true, '&'}; }
    static Value get(const Array& m) { return Value(m); }
    static bool set(Array& m, const Value& v) {
        if (v.isNull()) { m.clear(); return true; }
        if (!v.asArray()) return false;
        m = *v.asArray();
        return true;
    }
};

template <>
struct PropertyKind<Dictionary> {
    static KindInfo info() { return {{}, std::string(Class::kDictionary), nullptr, true, '&'}; }
    static Value get(const Dictionary& m) { return Value(m); }
    static bool set(Dictionary& m, const Value& v) {
        if (v.isNull()) { m.clear(); return true; }
        if (!v.asDictionary()) return false;
        m = *v.asDictionary();
        return true;
    }
};

template <>
struct PropertyKind<Value> {
    static KindInfo info() { return {{}, {}, nullptr, true, '&'}; }
    static Value get(const Value& m) { return m; }
    static bool set(Value& m, const Value& v) { m = v; return true; }
};

// Optional value objects (strings, decimals, dates, data): absent reads and writes as null.
template <class M>
    requires(std::same_as<M, std::string> || std::same_as<M, Decimal> || std::same_as<M, Date> ||
             std::same_as<M, Data> || std::same_as<M, Array> || std::same_as<M, Dictionary>)
struct PropertyKind<std::optional<M>> {
    static KindInfo info() { return PropertyKind<M>::info(); }
    static Value get(const std::optional<M>& m) { return m ? PropertyKind<M>::get(*m) : Value(); }
    static bool set(std::optional<M>& m, const Value& v) {
        if (v.isNull()) { m.reset(); return true; }
        M x{};
        if (!PropertyKind<M>::set(x, v)) return false;
        m = std::move(x);
        return true;
    }
};

template <class U>
    requires std::derived_from<U, Object>
struct PropertyKind<std::shared_ptr<U>> {
    static KindInfo info() {
        return {{}, {}, std::same_as<U, Object> ? nullptr : &typeid(U), true, '&'};
    }
    static Value get(const std::shared_ptr<U>& m) { return Value(std::static_pointer_cast<Object>(m)); }
    static bool set(std::shared_ptr<U>& m, const Value& v) {
        if (v.isNull()) { m.reset(); return true; }
        auto o = v.asObjectOf<U>();
        if (!o) return false;
        m = std::move(o);
        return true;
    }
};

template <class U>
    requires std::derived_from<U, Object>
struct PropertyKind<std::weak_ptr<U>> {
    static KindInfo info() {
        return {{}, {}, std::same_as<U, Object> ? nullptr : &typeid(U), true, 'W'};
    }
    static Value get(const std::weak_ptr<U>& m) { return Value(std::static_pointer_cast<Object>(m.lock())); }
    static bool set(std::weak_ptr<U>& m, const Value& v) {
        if (v.isNull()) { m.reset(); return true; }
        auto o = v.asObjectOf<U>();
        if (!o) return false;
        m = o;
        return true;
    }
};

// A typed list of objects travels as an Array of object values.
template <class U>
    requires std::derived_from<U, Object>
struct PropertyKind<std::vector<std::shared_ptr<U>>> {
    static KindInfo info() { return {{}, std::string(Class::kArray), nullptr, true, '&'}; }
    static Value get(const std::vector<std::shared_ptr<U>>& m) {
        Array a;
        a.reserve(m.size());
        for (const auto& o : m) a.emplace_back(std::static_pointer_cast<Object>(o));
        return Value(std::move(a));
    }
    static bool set(std::vector<std::shared_ptr<U>>& m, const Value& v) {
        if (v.isNull()) { m.clear(); return true; }
        const Array* a = v.asArray();
        if (!a) return false;
        std::vector<std::shared_ptr<U>> out;
        out.reserve(a->size());
        for (const auto& e : *a) {
            auto o = e.asObjectOf<U>();
            if (!o) return false;
            out.push_back(std::move(o));
        }
        m = std::move(out);
        return true;
    }
};

}  // namespace detail

// Registers a class with the runtime, once, in the class's .cpp:
//
//   const base::Class& ZKPCustomer::runtimeClass =
//       base::ClassBuilder<ZKPCustomer, ZKPNameEntity>("ZKPCustomer")
//           .property("companyName", &ZKPCustomer::companyName_)
//           .property("balance", &ZKPCustomer::balance, &ZKPCustomer::setBalance)
//           .protocol("ZKPEntity");
//
// (A static data member's initialiser sees the class's private members; a namespace-scope variable
// works as well for public ones.) Supported member kinds: bool, the integer types, float, double,
// std::string, Decimal, Date, Data, Array, Dictionary, Value, std::shared_ptr / std::weak_ptr of an
// Object type, std::vector of std::shared_ptr of an Object type, and std::optional of the numbers and
// value kinds. The attribute modifiers (readonly(), copy(), nonatomic(), ...) apply to the property
// declared last. A default-constructible class gets a factory for "class by name".
//
// Registered lazily, the same declarations run on the class's first look-up instead of at start-up:
//
//   const base::Class& ZKPCustomer::runtimeClass =
//       base::ClassBuilder<ZKPCustomer, ZKPNameEntity>::lazy("ZKPCustomer", [](base::ClassBuilder<ZKPCustomer, ZKPNameEntity>& c) {
//           c.property("companyName", &ZKPCustomer::companyName_).protocol("ZKPEntity");
//       });
//
// The body is a lambda without captures; start-up records only the name, the types and the body's address.
template <class T, class Super = Object>
class ClassBuilder {
    static_assert(std::is_base_of_v<Object, Super>, "the superclass must derive from base::Object");
    static_assert(std::is_base_of_v<Super, T> && !std::is_same_v<T, Super>, "T must derive from Super");

public:
    explicit ClassBuilder(std::string_view name)
        : ClassBuilder(Class::registerClass(name, &typeid(T),
                                            std::is_same_v<Super, Object> ? nullptr : &typeid(Super))) {}

    // Registers the class now and runs `body` (a lambda without captures, taking ClassBuilder&) on its
    // first look-up.
    template <class Body>
    [[gnu::always_inline]] static const Class& lazy(std::string_view name, Body) {
        static_assert(std::is_empty_v<Body> && std::is_default_constructible_v<Body>,
                      "the body of a lazy registration captures nothing");
        return Class::registerClass(name, &typeid(T),
                                    std::is_same_v<Super, Object> ? nullptr : &typeid(Super), &build<Body>);
    }

    // A data member.
    template <class M, class C>
        requires std::derived_from<T, C>
    ClassBuilder& property(std::string name, M C::*member) {
        using K = detail::PropertyKind<M>;
        auto p = start(name, K::info());
        p->getter_ = [member](const Object& o) { return K::get(static_cast<const T&>(o).*member); };
        p->setter_ = [member](Object& o, const Value& v) { return K::set(static_cast<T&>(o).*member, v); };
        if constexpr (std::is_same_v<M, std::string>)
            p->textSetter_ = [member](Object& o, std::optional<std::string_view> text) {
                std::string& m = static_cast<T&>(o).*member;
                if (text)
                    m.assign(*text);
                else
                    m.clear();
            };
        return add(std::move(p));
    }

    // A getter alone: a read-only property.
    template <class R, class C>
        requires std::derived_from<T, C>
    ClassBuilder& property(std::string name, R (C::*getter)() const) {
        using K = detail::PropertyKind<std::remove_cvref_t<R>>;
        auto p = start(name, K::info());
        p->readOnly_ = true;
        p->getter_ = [getter](const Object& o) { return K::get((static_cast<const T&>(o).*getter)()); };
        return add(std::move(p));
    }

    // An accessor pair.
    template <class R, class P, class C1, class C2>
        requires std::derived_from<T, C1> && std::derived_from<T, C2>
    ClassBuilder& property(std::string name, R (C1::*getter)() const, void (C2::*setter)(P)) {
        using K = detail::PropertyKind<std::remove_cvref_t<R>>;
        using KS = detail::PropertyKind<std::remove_cvref_t<P>>;
        auto p = start(name, K::info());
        p->getter_ = [getter](const Object& o) { return K::get((static_cast<const T&>(o).*getter)()); };
        p->setter_ = [setter](Object& o, const Value& v) {
            std::remove_cvref_t<P> x{};
            if (!KS::set(x, v)) return false;
            (static_cast<T&>(o).*setter)(std::move(x));
            return true;
        };
        return add(std::move(p));
    }

    // A property described by its whole attribute text, with functions for its value (no setter:
    // read-only in practice).
    ClassBuilder& property(std::string name, std::string attributes, std::function<Value(const T&)> getter,
                           std::function<bool(T&, const Value&)> setter = {}) {
        auto p = start(name, detail::KindInfo{{}, {}, nullptr, true, 0});
        p->attributeOverride_ = std::move(attributes);
        p->parseAttributeOverride();
        if (getter) p->getter_ = [g = std::move(getter)](const Object& o) { return g(static_cast<const T&>(o)); };
        if (setter) p->setter_ = [s = std::move(setter)](Object& o, const Value& v) { return s(static_cast<T&>(o), v); };
        return add(std::move(p));
    }

    // Attribute modifiers of the property declared last.
    ClassBuilder& readonly() { last().readOnly_ = true; return *this; }
    ClassBuilder& copy() { last().ownership_ = 'C'; return *this; }
    ClassBuilder& strong() { last().ownership_ = '&'; return *this; }
    ClassBuilder& weak() { last().ownership_ = 'W'; return *this; }
    ClassBuilder& assign() { last().ownership_ = 0; return *this; }
    ClassBuilder& nonatomic() { last().nonatomic_ = true; return *this; }
    // No backing variable ("D", no "V").
    ClassBuilder& dynamic() { last().dynamic_ = true; last().ivar_.reset(); return *this; }
    ClassBuilder& getter(std::string name) { last().customGetter_ = std::move(name); return *this; }
    ClassBuilder& setter(std::string name) { last().customSetter_ = std::move(name); return *this; }
    ClassBuilder& ivar(std::string name) { last().ivar_ = std::move(name); last().dynamic_ = false; return *this; }
    // Replaces the type encoding: "B" for a true bool, "C" for an unsigned char, "{Range=QQ}" ...
    ClassBuilder& encoding(std::string typeEncoding) {
        auto& p = last();
        p.scalarEncoding_ = std::move(typeEncoding);
        p.object_ = false;
        p.objectType_.reset();
        p.objectClassName_.clear();
        if (p.scalarEncoding_.starts_with("@")) {
            p.object_ = true;
            auto q = p.scalarEncoding_.find('"');
            if (q != std::string::npos)
                p.objectClassName_ = p.scalarEncoding_.substr(q + 1, p.scalarEncoding_.find('"', q + 1) - q - 1);
        }
        return *this;
    }

    ClassBuilder& protocol(std::string name) {
        class_->protocols_.push_back(std::move(name));
        return *this;
    }

    // An operation answered by name (respondsTo / perform). Without a body it answers null.
    ClassBuilder& operation(std::string name, std::function<Value(T&, const std::vector<Value>&)> body = {}) {
        Class::Operation op;
        if (body)
            op = [b = std::move(body)](Object& o, const std::vector<Value>& args) { return b(static_cast<T&>(o), args); };
        else
            op = [](Object&, const std::vector<Value>&) { return Value(); };
        class_->operations_.emplace_back(std::move(name), std::move(op));
        return *this;
    }

    ClassBuilder& factory(std::function<std::shared_ptr<T>()> make) {
        if (make)
            class_->factory_ = [m = std::move(make)] { return std::static_pointer_cast<Object>(m()); };
        else
            class_->factory_ = nullptr;
        return *this;
    }

    const Class& cls() const { return *class_; }
    operator const Class&() const { return *class_; }

private:
    explicit ClassBuilder(Class& c) : class_(&c) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            // From the value pool: documents that make thousands of objects, freed and made again, reuse
            // the same memory.
            class_->factory_ = [] {
                return std::static_pointer_cast<Object>(std::allocate_shared<T>(detail::PoolAllocator<T>()));
            };
    }

    template <class Body>
    static void build(Class& c) {
        ClassBuilder builder(c);
        Body{}(builder);
    }

    std::unique_ptr<Property> start(std::string& name, const detail::KindInfo& info) {
        std::unique_ptr<Property> p(new Property());
        p->name_ = std::move(name);
        p->scalarEncoding_ = info.scalarEncoding;
        p->objectClassName_ = info.objectClassName;
        if (info.objectType) p->objectType_ = std::type_index(*info.objectType);
        p->object_ = info.object;
        p->ownership_ = info.ownership;
        p->ivar_ = "_" + p->name_;
        return p;
    }
    ClassBuilder& add(std::unique_ptr<Property> p) {
        last_ = &class_->addProperty(std::move(p));
        return *this;
    }
    Property& last() {
        if (!last_) throw InternalInconsistency("No property declared before its attribute");
        return *last_;
    }

    Class* class_;
    Property* last_ = nullptr;
};

}  // namespace base
