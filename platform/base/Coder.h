#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Error.h"
#include "base/Value.h"

namespace base {

// Errors of keyed archives.
inline constexpr std::string_view kCoderErrorDomain = "CoderErrorDomain";
inline constexpr std::int64_t kCoderReadCorruptError = 4864;     // damaged bytes, missing or unknown class
inline constexpr std::int64_t kCoderValueNotFoundError = 4865;   // no archive where one was expected
inline constexpr std::int64_t kCoderInvalidValueError = 4866;    // an object that cannot be encoded
inline constexpr std::int64_t kCoderWrongClassError = 4867;      // an object of an unexpected class
// How deep objects and containers may nest in a keyed archive; the archiver refuses what the reader
// would not read back.
inline constexpr int kCoderMaximumDepth = 512;

// The keyed coder interface that Coding objects write to and read from. Archiver answers the encoding
// calls, Unarchiver the decoding calls; the calls a concrete coder does not answer throw
// InternalInconsistency.
//
// Objects are Values: strings, numbers, decimals, dates, data, arrays, dictionaries, null, or object
// references of Coding classes.
class Coder {
public:
    virtual ~Coder() = default;

    virtual void encodeObject(const Value& object, std::string_view key);
    virtual void encodeBool(bool value, std::string_view key);
    virtual void encodeInt32(std::int32_t value, std::string_view key);
    virtual void encodeInt64(std::int64_t value, std::string_view key);
    virtual void encodeFloat(float value, std::string_view key);
    virtual void encodeDouble(double value, std::string_view key);
    // Unkeyed: data objects in the order they were encoded.
    virtual void encodeDataObject(const Data& data);

    virtual bool containsValueForKey(std::string_view key) const;
    // Null for a missing key.
    virtual Value decodeObjectForKey(std::string_view key);
    // The object when it is of the named class (or a subclass); otherwise null, and the coder fails with a
    // wrong-class error. A null entry answers null without an error. By default it reads through
    // decodeObjectForKey, so a decoder that answers only that answers this too.
    virtual Value decodeObjectOfClass(std::string_view className, std::string_view key);
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) {
        const Class* c = Class::of<T>();
        if (!c) throw InternalInconsistency("decodeObjectOfClass of an unregistered class");
        return decodeObjectOfClass(c->name(), key).template asObjectOf<T>();
    }
    // NO / 0 for a missing key.
    virtual bool decodeBoolForKey(std::string_view key);
    virtual std::int32_t decodeInt32ForKey(std::string_view key);
    virtual std::int64_t decodeInt64ForKey(std::string_view key);
    virtual float decodeFloatForKey(std::string_view key);
    virtual double decodeDoubleForKey(std::string_view key);
    virtual std::optional<Data> decodeDataObject();

    // The first failure of this coder; once failed, decoding answers null / 0 and the whole read answers
    // absent with this error.
    const std::optional<Error>& error() const { return error_; }
    void failWithError(Error error) {
        if (!error_) error_ = std::move(error);
    }

protected:
    std::optional<Error> error_;
};

}  // namespace base
