/*
 * Supplies the base behaviour of the keyed coder: each primitive call throws until a concrete
 * coder overrides it. Type-checked decoding is the exception, being built on the virtual
 * decodeObjectForKey, so overriding that one call is enough to make it work. A class mismatch is
 * recorded on the coder instead of thrown, and the caller gets null.
 */
#include "base/Coder.h"

namespace base {

namespace {
// Being noreturn lets the value-returning bodies below call this without a return statement of
// their own.
[[noreturn]] void notAnswered(const char* operation) {
    throw InternalInconsistency(std::string(operation) + " is not answered by this coder");
}
}  // namespace

void Coder::encodeObject(const Value&, std::string_view) { notAnswered("encodeObject"); }
void Coder::encodeBool(bool, std::string_view) { notAnswered("encodeBool"); }
void Coder::encodeInt32(std::int32_t, std::string_view) { notAnswered("encodeInt32"); }
void Coder::encodeInt64(std::int64_t, std::string_view) { notAnswered("encodeInt64"); }
void Coder::encodeFloat(float, std::string_view) { notAnswered("encodeFloat"); }
void Coder::encodeDouble(double, std::string_view) { notAnswered("encodeDouble"); }
void Coder::encodeDataObject(const Data&) { notAnswered("encodeDataObject"); }
bool Coder::containsValueForKey(std::string_view) const { notAnswered("containsValueForKey"); }
Value Coder::decodeObjectForKey(std::string_view) { notAnswered("decodeObjectForKey"); }
// A decoder that answers decodeObjectForKey alone still answers type-checked decoding.
Value Coder::decodeObjectOfClass(std::string_view className, std::string_view key) {
    Value v = decodeObjectForKey(key);
    // Null leaves before the class lookup, so a missing key gives no error even when className is
    // unregistered.
    if (v.isNull()) return v;
    const Class* expected = Class::named(className);
    if (expected && Class::forValue(v).isSubclassOf(*expected)) return v;
    std::string text = expected ? "The decoder holds an object of class \u2018" + Class::forValue(v).name() +
                                      "\u2019 where \u2018" + std::string(className) + "\u2019 was expected."
                                : "The class \u2018" + std::string(className) + "\u2019 is not registered.";
    // A value of another class records 4867, an unregistered className 4864. failWithError keeps
    // the first failure, so an earlier error survives this one.
    failWithError(Error(std::string(kCoderErrorDomain), expected ? kCoderWrongClassError : kCoderReadCorruptError,
                        Dictionary{{std::string(kLocalizedDescriptionKey), Value(text)}}));
    // Null alone looks like a missing key; error() tells the two apart.
    return Value();
}
bool Coder::decodeBoolForKey(std::string_view) { notAnswered("decodeBoolForKey"); }
std::int32_t Coder::decodeInt32ForKey(std::string_view) { notAnswered("decodeInt32ForKey"); }
std::int64_t Coder::decodeInt64ForKey(std::string_view) { notAnswered("decodeInt64ForKey"); }
float Coder::decodeFloatForKey(std::string_view) { notAnswered("decodeFloatForKey"); }
double Coder::decodeDoubleForKey(std::string_view) { notAnswered("decodeDoubleForKey"); }
std::optional<Data> Coder::decodeDataObject() { notAnswered("decodeDataObject"); }

}  // namespace base
