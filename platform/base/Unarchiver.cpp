/*
 * Reads keyed archives: the constructor parses the property list, checks its shape and keeps the
 * object table, and the decode methods follow UID references from the current frame's dictionary
 * into that table. Objects of Coding classes fill themselves by calling back into the same
 * Unarchiver, with a frame pushed for their entry; value containers are rebuilt directly. Once an
 * error is recorded, decoding yields null, zero or nothing, so callers have to check error()
 * before using a result. A depth limit and a byte budget bound how far an archive can expand.
 */
#include "base/Unarchiver.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "base/detail/DecodeBudget.h"

namespace base {

namespace {

// What one decode step and one object of a Coding class are charged beyond their value slot.
constexpr std::uint64_t kStepCost = 16;
constexpr std::uint64_t kObjectCost = 256;

// The bytes a copy of a plain value holds beyond its slot.
std::uint64_t payloadOf(const Value& v) {
    if (const std::string* s = v.asString()) return s->size();
    if (const Data* d = v.asData()) return d->length();
    // Other kinds count as 0 here; containers charge for their elements' slots separately.
    return 0;
}

Error coderError(std::int64_t code, std::string text) {
    return Error(std::string(kCoderErrorDomain), code, Dictionary{{std::string(kLocalizedDescriptionKey), Value(text)}});
}

Error corrupt(const std::string& why) { return coderError(kCoderReadCorruptError, "The archive is damaged: " + why); }

std::string archiveKey(std::string_view key) {
    // A leading "$" is doubled, so asking for "$class" looks up "$$class" and cannot reach the
    // archive's own entries or the "$0", "$1" names of decodeDataObject().
    return key.starts_with("$") ? "$" + std::string(key) : std::string(key);
}

// The index of a UID entry ({"CF$UID": n}); nullopt when the value is no UID.
std::optional<std::uint64_t> uidOf(const Value& v) {
    const Dictionary* d = v.asDictionary();
    // Exactly one entry is required, so an ordinary dictionary that merely contains this key is
    // not taken for a reference.
    if (!d || d->size() != 1) return std::nullopt;
    const Value* n = d->find("CF$UID");
    // Negative numbers are refused before the cast, which would turn them into huge indexes.
    if (!n || !n->isInteger() || *n->asInteger() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*n->asInteger());
}

bool isValueClassName(std::string_view name) {
    // Number is listed so that decodeValue() can refuse it: numbers stand in the object table as
    // plain entries, not as classed objects.
    return name == Class::kArray || name == Class::kDictionary || name == Class::kDate ||
           name == Class::kDecimalNumber || name == Class::kString || name == Class::kData ||
           name == Class::kNumber;
}

}  // namespace

struct Unarchiver::Impl {
    struct Frame {
        // Points into archive and owns nothing, so archive must not change once frames exist.
        const Dictionary* dict;
        int unkeyed = 0;
    };

    Unarchiver& owner;
    Value archive;
    // Stays null when the constructor rejects the archive; decode() tests failed() before it
    // touches this pointer.
    const Array* objects = nullptr;
    std::vector<Frame> frames;
    // Lets several references to one entry share a single instance. Value containers are not kept
    // here and are decoded again for each reference.
    std::unordered_map<std::uint64_t, Value> decodedObjects;  // objects of Coding classes, by entry
    // What the decoded values take, bounded by the archive's size: value containers that refer to one
    // entry over and over are refused instead of being copied out without end.
    detail::DecodeBudget budget;
    // Counts nested decode() calls, including those made from inside an object's initWithCoder().
    int depth = 0;

    Impl(Unarchiver& u, std::uint64_t inputBytes) : owner(u), budget(inputBytes) {}

    // On refusal the error is already recorded, so callers only have to return.
    bool charge(std::uint64_t bytes) {
        if (budget.charge(bytes)) return true;
        fail(corrupt("the object graph expands too far."));
        return false;
    }
    bool chargeEach(std::uint64_t count, std::uint64_t each) {
        if (budget.chargeEach(count, each)) return true;
        fail(corrupt("the object graph expands too far."));
        return false;
    }

    bool failed() const { return owner.error_.has_value(); }
    Value fail(Error e) {
        owner.failWithError(std::move(e));
        // The null result lets a caller record the error and leave in one return statement.
        return Value();
    }

    const Value* item(std::string_view key) const {
        // There is no frame after a failed construction; each key then counts as absent.
        if (frames.empty()) return nullptr;
        return frames.back().dict->find(archiveKey(key));
    }

    // How a classed entry is to be read.
    struct Resolved {
        std::string name;        // the name that decided
        // May be null for a value class the registry does not know; decodeEntry() then refuses the
        // entry if a class was expected. Never null when object is true.
        const Class* cls;        // the registry entry for type checks
        bool object;             // a Coding class to instantiate
    };

    std::optional<Resolved> resolve(const Dictionary& entry) {
        auto cuid = uidOf(entry.get("$class"));
        // The index comes from the archive, so its range is checked before the table is read.
        if (!cuid || *cuid >= objects->size()) {
            fail(corrupt("an object has no valid class reference."));
            return std::nullopt;
        }
        const Dictionary* ce = (*objects)[*cuid].asDictionary();
        const std::string* classname = ce ? ce->get("$classname").asString() : nullptr;
        if (!classname) {
            fail(corrupt("a class entry has no class name."));
            return std::nullopt;
        }
        // The order decides: value class names first, then registered classes that can make
        // instances, and only then the layout of the entry.
        if (isValueClassName(*classname)) return Resolved{*classname, Class::named(*classname), false};
        if (const Class* c = Class::named(*classname); c && c->canMakeInstances()) return Resolved{*classname, c, true};
        // Value containers written by other keyed archivers are known by their layout.
        auto layout = [&](std::string_view cls) { return Resolved{std::string(cls), Class::named(cls), false}; };
        // Tested before the array layout, because a dictionary entry has NS.objects too and would
        // otherwise lose its keys.
        if (entry.contains("NS.keys") && entry.contains("NS.objects")) return layout(Class::kDictionary);
        // An unregistered class whose entry holds just NS.objects, such as a set, is read as an
        // array.
        if (entry.contains("NS.objects")) return layout(Class::kArray);
        if (entry.contains("NS.time")) return layout(Class::kDate);
        if (entry.contains("NS.string")) return layout(Class::kString);
        if (entry.contains("NS.bytes") || entry.contains("NS.data")) return layout(Class::kData);
        fail(coderError(kCoderReadCorruptError,
                        "The archive names the class \u2018" + *classname + "\u2019, which is not registered."));
        return std::nullopt;
    }

    Value wrongClass(const std::string& found, const Class& expected) {
        return fail(coderError(kCoderWrongClassError, "The archive holds an object of class \u2018" + found +
                                                          "\u2019 where \u2018" + expected.name() + "\u2019 was expected."));
    }

    Value decodeRef(const Value& ref, const Class* expected) {
        auto index = uidOf(ref);
        // A value written in place is refused here; scalar() is the route that accepts one.
        if (!index) return fail(corrupt("an object reference is no UID."));
        return decode(*index, expected);
    }

    Value decode(std::uint64_t index, const Class* expected) {
        if (failed()) return Value();
        // Entry 0 stands for null in a keyed archive. It is no error, even where a class is
        // expected.
        if (index == 0) return Value();
        if (index >= objects->size()) return fail(corrupt("an object reference points outside the object table."));
        // Charged on each visit, so an entry that is referred to a thousand times is paid for a
        // thousand times.
        if (!charge(kStepCost)) return Value();
        if (depth >= kCoderMaximumDepth) return fail(corrupt("the object graph is nested too deeply."));
        ++depth;
        Value v = decodeEntry(index, expected);
        --depth;
        // A value that was only partly built before an error is dropped.
        return failed() ? Value() : v;
    }

    Value decodeEntry(std::uint64_t index, const Class* expected) {
        const Value& entry = (*objects)[index];
        if (auto it = decodedObjects.find(index); it != decodedObjects.end()) {
            // The class is checked again for a known object, since this reference may expect
            // another class than the first one did.
            const Class& c = Class::forValue(it->second);
            if (expected && !c.isSubclassOf(*expected)) return wrongClass(c.name(), *expected);
            return it->second;
        }
        const Dictionary* dict = entry.asDictionary();
        if (!dict || !dict->contains("$class")) {
            // Strings, numbers and data may stand in the table without a class. A container has to
            // name its class, and null is allowed as entry 0 only.
            if (entry.isArray() || entry.isDictionary() || entry.isNull())
                return fail(corrupt("an entry of the object table is not an object."));
            const Class& c = Class::forValue(entry);
            if (expected && !c.isSubclassOf(*expected)) return wrongClass(c.name(), *expected);
            if (!charge(payloadOf(entry))) return Value();
            return entry;
        }
        auto resolved = resolve(*dict);
        if (!resolved) return Value();
        // Checked before decodeObject(), so an object of an unexpected class is never
        // instantiated.
        if (expected && !(resolved->cls && resolved->cls->isSubclassOf(*expected)))
            return wrongClass(resolved->name, *expected);
        if (resolved->object) return decodeObject(index, *dict, *resolved->cls);
        return decodeValue(*dict, resolved->name);
    }

    Value decodeObject(std::uint64_t index, const Dictionary& dict, const Class& cls) {
        if (!charge(kObjectCost)) return Value();
        auto object = cls.makeInstance();
        auto* coding = dynamic_cast<Coding*>(object.get());
        // Also taken when makeInstance() gives null, as the cast of a null pointer is null.
        if (!coding)
            return fail(coderError(kCoderReadCorruptError,
                                   "The class \u2018" + cls.name() + "\u2019 cannot be read from an archive."));
        // Known before it is filled, so that references back to it (cycles) find it.
        decodedObjects.emplace(index, Value(object));
        // While initWithCoder() runs, its keys are looked up in this entry. An object in a cycle
        // may get a reference to one whose initWithCoder() has not finished yet, so it should
        // store the reference and not read through it.
        frames.push_back(Frame{&dict});
        bool accepted = coding->initWithCoder(owner);
        frames.pop_back();
        // A refusal gets this general message only if no more exact error was recorded on the way.
        if (!accepted && !failed())
            fail(coderError(kCoderReadCorruptError,
                            "The object of class \u2018" + cls.name() + "\u2019 refused the archive."));
        if (failed()) {
            // Takes the half-filled object out again, so later lookups cannot find it.
            decodedObjects.erase(index);
            return Value();
        }
        return Value(object);
    }

    Value decodeValue(const Dictionary& dict, const std::string& name) {
        if (name == Class::kArray) {
            const Array* refs = dict.get("NS.objects").asArray();
            if (!refs) return fail(corrupt("an array has no element list."));
            // Charged before reserve(), so an oversized list is refused before memory is set aside
            // for it.
            if (!chargeEach(refs->size(), detail::DecodeBudget::kValueCost)) return Value();
            Array out;
            out.reserve(refs->size());
            for (const Value& r : *refs) {
                out.push_back(decodeRef(r, nullptr));
                // Tested after each element, because null is also a valid element and does not
                // show a failure.
                if (failed()) return Value();
            }
            return Value(std::move(out));
        }
        if (name == Class::kDictionary) {
            const Array* keys = dict.get("NS.keys").asArray();
            const Array* refs = dict.get("NS.objects").asArray();
            // Keys and values are paired by position, so lists of unequal length cannot be matched
            // up.
            if (!keys || !refs || keys->size() != refs->size())
                return fail(corrupt("a dictionary's keys and values do not match."));
            if (!chargeEach(keys->size(), detail::DecodeBudget::kEntryCost)) return Value();
            Dictionary out;
            for (std::size_t i = 0; i < keys->size(); ++i) {
                Value k = decodeRef((*keys)[i], nullptr);
                if (failed()) return Value();
                if (!k.isString()) return fail(corrupt("a dictionary key is no string."));
                Value v = decodeRef((*refs)[i], nullptr);
                if (failed()) return Value();
                out.set(*k.asString(), std::move(v));
            }
            return Value(std::move(out));
        }
        if (name == Class::kDate) {
            const Value& t = dict.get("NS.time");
            // Whole seconds may be written as an integer, so both number kinds are accepted.
            if (!t.isDouble() && !t.isInteger()) return fail(corrupt("a date has no time."));
            return Value(Date::fromTimeIntervalSinceReferenceDate(t.doubleValue()));
        }
        if (name == Class::kDecimalNumber) {
            const std::string* s = dict.get("NS.decimal").asString();
            if (!s) return fail(corrupt("a decimal has no text."));
            return Value(Decimal::fromString(*s));
        }
        if (name == Class::kString) {
            const Value& s = dict.get("NS.string");
            // Charged before the kind is known; anything but a string or data costs 0 and is
            // refused below.
            if (!charge(payloadOf(s))) return Value();
            if (s.isString()) return s;
            if (s.isData()) return Value(s.asData()->toString());
            return fail(corrupt("a string has no text."));
        }
        if (name == Class::kData) {
            // NS.bytes wins when an entry has both keys.
            const Value& d = dict.contains("NS.bytes") ? dict.get("NS.bytes") : dict.get("NS.data");
            if (!charge(payloadOf(d))) return Value();
            if (d.isData()) return d;
            return fail(corrupt("a data object has no bytes."));
        }
        // Of the names resolve() passes on, only Number gets this far.
        return fail(corrupt("a number is written as an object."));
    }

    // A scalar entry, reading an object reference through to its value.
    Value scalar(std::string_view key) {
        if (failed()) return Value();
        const Value* v = item(key);
        if (!v) return Value();
        // Numbers may be written in place or as a reference into the object table; both forms are
        // accepted.
        if (uidOf(*v)) return decodeRef(*v, nullptr);
        return *v;
    }
};

// A damaged archive does not make the constructor fail by itself: the error is recorded and the
// object stays usable, with no keys to be found. The data's length sets the budget.
Unarchiver::Unarchiver(const Data& data) : impl_(std::make_unique<Impl>(*this, data.length())) {
    auto plist = PropertyList::read(data);
    if (!plist) {
        Error e = corrupt("it is no property list.");
        e.setUnderlyingError(plist.error());
        failWithError(e);
        return;
    }
    // Moved into its final place first, because the pointers taken below have to point into the
    // value that is kept.
    impl_->archive = std::move(*plist);
    const Dictionary* root = impl_->archive.asDictionary();
    const Dictionary* top = root ? root->get("$top").asDictionary() : nullptr;
    const Array* objects = root ? root->get("$objects").asArray() : nullptr;
    if (!root || !top || !objects || objects->empty() || !root->get("$archiver").isString() ||
        !root->get("$version").isInteger()) {
        failWithError(corrupt("it has no keyed-archive structure."));
        return;
    }
    impl_->objects = objects;
    // The bottom frame, where keys are looked up while no object is being decoded.
    impl_->frames.push_back(Impl::Frame{top});
}

std::uint64_t Unarchiver::decodedBytes() const { return impl_->budget.used(); }

// Defined here because unique_ptr needs the complete Impl to destroy it.
Unarchiver::~Unarchiver() = default;

bool Unarchiver::containsValueForKey(std::string_view key) const { return impl_->item(key) != nullptr; }

Value Unarchiver::decodeObjectForKey(std::string_view key) {
    if (impl_->failed()) return Value();
    const Value* v = impl_->item(key);
    // A missing key gives null without an error; containsValueForKey() tells it apart from a
    // stored null.
    if (!v) return Value();
    return impl_->decodeRef(*v, nullptr);
}

Value Unarchiver::decodeObjectOfClass(std::string_view className, std::string_view key) {
    if (impl_->failed()) return Value();
    const Class* expected = Class::named(className);
    // Has to stop here: passed on as null, the expected class would mean no check at all.
    if (!expected)
        return impl_->fail(coderError(kCoderReadCorruptError,
                                      "The class \u2018" + std::string(className) + "\u2019 is not registered."));
    const Value* v = impl_->item(key);
    if (!v) return Value();
    return impl_->decodeRef(*v, expected);
}

bool Unarchiver::decodeBoolForKey(std::string_view key) {
    Value v = impl_->scalar(key);
    // A missing key or a value that is no number reads as false.
    return v.isNumber() && v.boolValue();
}

std::int32_t Unarchiver::decodeInt32ForKey(std::string_view key) {
    std::int64_t i = decodeInt64ForKey(key);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Values out of range are clamped, not wrapped: 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(i < lo ? lo : (i > hi ? hi : i));
}

std::int64_t Unarchiver::decodeInt64ForKey(std::string_view key) {
    Value v = impl_->scalar(key);
    // Zero also stands for a missing key, a value of another kind and a failed decode.
    return v.isNumber() ? v.integerValue() : 0;
}

float Unarchiver::decodeFloatForKey(std::string_view key) { return static_cast<float>(decodeDoubleForKey(key)); }

double Unarchiver::decodeDoubleForKey(std::string_view key) {
    Value v = impl_->scalar(key);
    return v.isNumber() ? v.doubleValue() : 0.0;
}

std::optional<Data> Unarchiver::decodeDataObject() {
    if (impl_->failed() || impl_->frames.empty()) return std::nullopt;
    auto& frame = impl_->frames.back();
    // Unkeyed items are named "$0", "$1" and so on, counted separately in each frame. The lookup
    // goes around item(), which would double the "$". The counter moves on before decoding, and
    // frame is not used afterwards, since nested objects can grow the vector and move its
    // elements.
    const Value* v = frame.dict->find("$" + std::to_string(frame.unkeyed++));
    if (!v) return std::nullopt;
    Value d = impl_->decodeRef(*v, Class::named(Class::kData));
    if (const Data* data = d.asData()) return *data;
    return std::nullopt;
}

std::expected<Value, Error> Unarchiver::unarchivedObject(const Data& data) {
    Unarchiver u(data);
    // Tested before the root key, so that a damaged archive is not reported as one without a root.
    if (u.error()) return std::unexpected(*u.error());
    if (!u.containsValueForKey("root"))
        return std::unexpected(coderError(kCoderValueNotFoundError, "The archive has no root object."));
    Value v = u.decodeObjectForKey("root");
    // Null can be a valid root, so only error() tells whether decoding failed.
    if (u.error()) return std::unexpected(*u.error());
    return v;
}

std::expected<Value, Error> Unarchiver::unarchivedObjectOfClass(std::string_view className, const Data& data) {
    Unarchiver u(data);
    if (u.error()) return std::unexpected(*u.error());
    if (!u.containsValueForKey("root"))
        return std::unexpected(coderError(kCoderValueNotFoundError, "The archive has no root object."));
    // The class is enforced while decoding, so a root of another class ends as an error and not as
    // a value the caller has to check.
    Value v = u.decodeObjectOfClass(className, "root");
    if (u.error()) return std::unexpected(*u.error());
    return v;
}

std::expected<Value, Error> Unarchiver::unarchiveObjectWithFile(const std::string& path) {
    auto data = Files::readFile(path);
    // A read error is passed on as it is, apart from the coder errors for damaged content.
    if (!data) return std::unexpected(data.error());
    return unarchivedObject(*data);
}

std::expected<Value, Error> Unarchiver::unarchivedObjectOfClassFromFile(std::string_view className,
                                                                        const std::string& path) {
    auto data = Files::readFile(path);
    if (!data) return std::unexpected(data.error());
    return unarchivedObjectOfClass(className, *data);
}

}  // namespace base
