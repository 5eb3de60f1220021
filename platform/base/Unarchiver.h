#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Coder.h"
#include "base/Data.h"
#include "base/Error.h"
#include "base/Value.h"

namespace base {

// Reads keyed archives written by Archiver. Objects are made through the class registry by their
// "$classname" (a registered class that can make instances and adopts Coding); the value classes, and
// value containers of other keyed archivers, are read by their layout. Damaged bytes, a class that is not registered and an
// object of an unexpected class fail the read (kCoderErrorDomain): the decode answers null with the error
// kept in error(), never a partly built object, never a crash.
class Unarchiver : public Coder {
public:
    // Reads the archive's outer structure; a damaged one leaves error() set.
    explicit Unarchiver(const Data& data);
    ~Unarchiver() override;
    Unarchiver(const Unarchiver&) = delete;
    Unarchiver& operator=(const Unarchiver&) = delete;

    // The object under "root" (kCoderValueNotFoundError when there is none).
    [[nodiscard]] static std::expected<Value, Error> unarchivedObject(const Data& data);
    // The same, type-checked: an object of another class fails.
    [[nodiscard]] static std::expected<Value, Error> unarchivedObjectOfClass(std::string_view className, const Data& data);
    template <class T>
    [[nodiscard]] static std::expected<std::shared_ptr<T>, Error> unarchivedObjectOfClass(const Data& data) {
        const Class* c = Class::of<T>();
        if (!c) throw InternalInconsistency("unarchivedObjectOfClass of an unregistered class");
        auto v = unarchivedObjectOfClass(c->name(), data);
        if (!v) return std::unexpected(v.error());
        return v->template asObjectOf<T>();
    }
    // From a file; a missing or unreadable file fails with the file error.
    [[nodiscard]] static std::expected<Value, Error> unarchiveObjectWithFile(const std::string& path);
    [[nodiscard]] static std::expected<Value, Error> unarchivedObjectOfClassFromFile(std::string_view className,
                                                                        const std::string& path);

    // Keyed calls read the top level, or, inside initWithCoder, the object being read.
    bool containsValueForKey(std::string_view key) const override;
    Value decodeObjectForKey(std::string_view key) override;
    Value decodeObjectOfClass(std::string_view className, std::string_view key) override;
    using Coder::decodeObjectOfClass;
    bool decodeBoolForKey(std::string_view key) override;
    std::int32_t decodeInt32ForKey(std::string_view key) override;
    std::int64_t decodeInt64ForKey(std::string_view key) override;
    float decodeFloatForKey(std::string_view key) override;
    double decodeDoubleForKey(std::string_view key) override;
    std::optional<Data> decodeDataObject() override;

    // What the values decoded so far were charged in bytes (their slots, texts and data). It is bounded
    // by a fixed allowance plus a multiple of the archive's size; past it the read fails.
    std::uint64_t decodedBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
