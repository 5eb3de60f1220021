/*
 * Flattens a graph of values into one table of entries and writes that table as a binary property
 * list. Encoding is recursive: an object's encodeWithCoder calls back into the same archiver, and
 * a stack of frames decides which dictionary its keys land in. Entries refer to each other by
 * table index, and the index maps let repeated strings, objects and classes share an entry. A
 * failure does not stop the walk: it is recorded, entry 0 stands in for the value, and
 * finishEncoding returns the error in place of the bytes. Once finishEncoding has got past that
 * check, encoding calls do nothing.
 */
#include "base/Archiver.h"

#include <unordered_map>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Files.h"
#include "base/PropertyList.h"

namespace base {

namespace {

Value uid(std::size_t index) { return Value(Dictionary{{"CF$UID", Value(static_cast<std::int64_t>(index))}}); }

// The extra "$" keeps a caller's key apart from the archiver's own: a caller's "$0" is stored as
// "$$0", while "$0" remains the first unkeyed data object and "$class" the class reference.
std::string archiveKey(std::string_view key) {
    return key.starts_with("$") ? "$" + std::string(key) : std::string(key);
}

}  // namespace

struct Archiver::Impl {
    struct Frame {
        Dictionary dict;
        int unkeyed = 0;
    };

    Archiver& owner;
    // Slot 0 is filled before anything else, so index 0 can serve as the result for null and for
    // values that failed.
    Array objects{Value("$null")};
    std::vector<Frame> frames{Frame{}};  // frames[0] is "$top"
    std::unordered_map<const Object*, std::size_t> objectIndex;
    std::unordered_map<std::string, std::size_t> stringIndex;
    std::unordered_map<std::string, std::size_t> classIndex;
    std::vector<std::shared_ptr<Object>> keepAlive;  // archived objects stay alive so addresses stay unique
    bool finished = false;
    int depth = 0;  // counted as the unarchiver counts, so that what is written reads back

    explicit Impl(Archiver& a) : owner(a) {}

    std::size_t push(Value v) {
        objects.push_back(std::move(v));
        return objects.size() - 1;
    }

    // Entries are cached by name, so a class is described once however many instances there are.
    // Without a Class the chain is the name followed by the root class, as if it derived from it
    // directly.
    std::size_t classEntry(const std::string& name, const Class* cls) {
        if (auto it = classIndex.find(name); it != classIndex.end()) return it->second;
        Array chain{Value(name)};
        for (const Class* c = cls ? cls->superclass() : &Class::root(); c; c = c->superclass())
            chain.emplace_back(c->name());
        std::size_t index = push(Value(Dictionary{{"$classes", Value(std::move(chain))}, {"$classname", Value(name)}}));
        classIndex.emplace(name, index);
        return index;
    }

    std::size_t valueClass(std::string_view name) { return classEntry(std::string(name), Class::named(name)); }

    // Every nested value passes through here, which makes this the one place where depth is
    // counted. The outermost call sees depth 0, so kCoderMaximumDepth levels are accepted and the
    // next one fails. The limit also bounds the recursion.
    std::size_t encode(const Value& v) {
        if (v.isNull()) return 0;
        if (depth >= kCoderMaximumDepth) {
            owner.failWithError(Error(std::string(kCoderErrorDomain), kCoderInvalidValueError,
                                      Dictionary{{std::string(kLocalizedDescriptionKey),
                                                  Value("The object graph is nested too deeply to be archived.")}}));
            return 0;
        }
        ++depth;
        std::size_t index = encodeValue(v);
        --depth;
        return index;
    }

    std::size_t encodeValue(const Value& v) {
        switch (v.type()) {
            case Value::Type::Null: return 0;
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Double:
            case Value::Type::Data: return push(v);
            case Value::Type::String: {
                const std::string& s = *v.asString();
                // Equal strings share an entry: in a dictionary that maps "a" to "a", the key and
                // the value refer to the same index. Numbers, data, dates and decimals get a new
                // entry each time.
                if (auto it = stringIndex.find(s); it != stringIndex.end()) return it->second;
                std::size_t index = push(v);
                stringIndex.emplace(s, index);
                return index;
            }
            case Value::Type::Date:
                return push(Value(Dictionary{{"NS.time", Value(v.asDate()->timeIntervalSinceReferenceDate())},
                                             {"$class", uid(valueClass(Class::kDate))}}));
            case Value::Type::Decimal:
                return push(Value(Dictionary{{"NS.decimal", Value(v.asDecimal()->toString())},
                                             {"$class", uid(valueClass(Class::kDecimalNumber))}}));
            case Value::Type::Array: {
                // The slot is reserved before the elements are encoded, so a container precedes
                // its contents. Archiving ["a"] first of all gives index 1 to the array, 2 to "a"
                // and 3 to the array's class entry. The slot is filled by index afterwards,
                // because the pushes in between can move the table's storage.
                std::size_t index = push(Value());
                Array refs;
                refs.reserve(v.asArray()->size());
                for (const Value& e : *v.asArray()) refs.push_back(uid(encode(e)));
                objects[index] = Value(Dictionary{{"NS.objects", Value(std::move(refs))},
                                                  {"$class", uid(valueClass(Class::kArray))}});
                return index;
            }
            case Value::Type::Dictionary: {
                std::size_t index = push(Value());
                // The two lists run in parallel: the key at position n belongs to the object at
                // position n.
                Array keys, refs;
                for (const auto& [k, e] : *v.asDictionary()) {
                    keys.push_back(uid(encode(Value(k))));
                    refs.push_back(uid(encode(e)));
                }
                objects[index] = Value(Dictionary{{"NS.keys", Value(std::move(keys))},
                                                  {"NS.objects", Value(std::move(refs))},
                                                  {"$class", uid(valueClass(Class::kDictionary))}});
                return index;
            }
            case Value::Type::Object: return encodeObject(v.asObject());
        }
        return 0;
    }

    std::size_t encodeObject(const std::shared_ptr<Object>& object) {
        if (auto it = objectIndex.find(object.get()); it != objectIndex.end()) return it->second;
        const auto* coding = dynamic_cast<const Coding*>(object.get());
        if (!coding) {
            std::string text = "An object of class \u2018" + object->className() + "\u2019 cannot be archived.";
            owner.failWithError(Error(std::string(kCoderErrorDomain), kCoderInvalidValueError,
                                      Dictionary{{std::string(kLocalizedDescriptionKey), Value(text)}}));
            return 0;
        }
        std::size_t index = push(Value());
        // The index must be registered before encodeWithCoder runs. An object that refers back to
        // itself, directly or through others, then finds its index here instead of recursing
        // again.
        objectIndex.emplace(object.get(), index);
        keepAlive.push_back(object);
        // Keyed calls made by encodeWithCoder write to the last frame, so the object gets its own
        // for the duration. Nested objects push and pop theirs in turn, leaving this one last
        // again when the call returns.
        frames.push_back(Frame{});
        coding->encodeWithCoder(owner);
        Dictionary dict = std::move(frames.back().dict);
        frames.pop_back();
        const Class* cls = object->objectClass();
        // Set directly and not through set(), which would add a second "$" to the key.
        dict.set("$class", uid(classEntry(cls ? cls->name() : object->className(), cls)));
        objects[index] = Value(std::move(dict));
        return index;
    }

    void set(std::string_view key, Value v) {
        if (finished) return;
        frames.back().dict.set(archiveKey(key), std::move(v));
    }
};

Archiver::Archiver() : impl_(std::make_unique<Impl>(*this)) {}
Archiver::~Archiver() = default;

void Archiver::encodeObject(const Value& object, std::string_view key) {
    if (impl_->finished) return;
    // The value is encoded completely before set() looks up the last frame, so the reference lands
    // in the enclosing object and not in a frame of the value itself.
    impl_->set(key, uid(impl_->encode(object)));
}
// Scalars are stored in the frame's dictionary as they are, without a table entry or a reference.
void Archiver::encodeBool(bool value, std::string_view key) { impl_->set(key, Value(value)); }
void Archiver::encodeInt32(std::int32_t value, std::string_view key) { impl_->set(key, Value(value)); }
void Archiver::encodeInt64(std::int64_t value, std::string_view key) { impl_->set(key, Value(value)); }
void Archiver::encodeFloat(float value, std::string_view key) { impl_->set(key, Value(static_cast<double>(value))); }
void Archiver::encodeDouble(double value, std::string_view key) { impl_->set(key, Value(value)); }

void Archiver::encodeDataObject(const Data& data) {
    if (impl_->finished) return;
    // The reference stays valid across encode(), since encoding data adds a table entry but no
    // frame.
    auto& frame = impl_->frames.back();
    std::string key = "$" + std::to_string(frame.unkeyed++);
    frame.dict.set(key, uid(impl_->encode(Value(data))));
}

// The frames and the table are copied into the archive, so a second call builds it again from the
// same state.
std::expected<Data, Error> Archiver::finishEncoding() {
    if (error_) return std::unexpected(*error_);
    impl_->finished = true;
    Dictionary archive{{"$version", Value(100000)},
                       {"$archiver", Value("Archiver")},
                       {"$top", Value(impl_->frames.front().dict)},
                       {"$objects", Value(impl_->objects)}};
    auto data = PropertyList::write(Value(std::move(archive)), PropertyList::Format::Binary);
    if (!data) {
        Error e(std::string(kCoderErrorDomain), kCoderInvalidValueError,
                Dictionary{{std::string(kLocalizedDescriptionKey), Value("The archive could not be written.")}});
        e.setUnderlyingError(data.error());
        failWithError(e);
        return std::unexpected(e);
    }
    return data;
}

std::expected<Data, Error> Archiver::archivedData(const Value& rootObject) {
    Archiver archiver;
    archiver.encodeObject(rootObject, kRootKey);
    return archiver.finishEncoding();
}

// The file is touched only after the whole archive has been built; a failed encoding leaves an
// existing file as it was.
std::expected<void, Error> Archiver::archiveRootObjectToFile(const Value& rootObject, const std::string& path) {
    auto data = archivedData(rootObject);
    if (!data) return std::unexpected(data.error());
    return Files::writeAtomically(path, *data);
}

}  // namespace base
