#include "base/Coder.h"

namespace base {

namespace {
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
Value Coder::decodeObjectOfClass(std::string_view, std::string_view) { notAnswered("decodeObjectOfClass"); }
bool Coder::decodeBoolForKey(std::string_view) { notAnswered("decodeBoolForKey"); }
std::int32_t Coder::decodeInt32ForKey(std::string_view) { notAnswered("decodeInt32ForKey"); }
std::int64_t Coder::decodeInt64ForKey(std::string_view) { notAnswered("decodeInt64ForKey"); }
float Coder::decodeFloatForKey(std::string_view) { notAnswered("decodeFloatForKey"); }
double Coder::decodeDoubleForKey(std::string_view) { notAnswered("decodeDoubleForKey"); }
std::optional<Data> Coder::decodeDataObject() { notAnswered("decodeDataObject"); }

}  // namespace base
