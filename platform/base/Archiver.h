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

// Writes a keyed archive: a binary property list in the well-known keyed-archive layout. "$objects" is
// the table of every archived object (entry 0 is "$null"), objects refer to each other by UID, "$top"
// holds the top-level keys, "$archiver" names this archiver and "$version" is 100000. An object of a
// Coding class is written as a dictionary of its keys with "$class" referring to a class entry
// ("$classname", and "$classes": the class and its superclasses up to "Object"); each object is written
// once, so shared references stay shared. Strings, numbers and data stand in the table as themselves;
// arrays ("NS.objects"), dictionaries ("NS.keys", "NS.objects"), dates ("NS.time", seconds since
// 2001-01-01) and decimals ("NS.decimal", the exact text) are classed entries of the value classes.
// Keys that begin with "$" are written with one more "$" in front.
class Archiver : public Coder {
public:
    static constexpr std::string_view kRootKey = "root";

    Archiver();
    ~Archiver() override;
    Archiver(const Archiver&) = delete;
    Archiver& operator=(const Archiver&) = delete;

    // An archive whose "$top" holds the object under "root".
    [[nodiscard]] static std::expected<Data, Error> archivedData(const Value& rootObject);
    // The same, written to a file atomically.
    [[nodiscard]] static std::expected<void, Error> archiveRootObjectToFile(const Value& rootObject, const std::string& path);

    // Keyed calls write to the top level, or, inside encodeWithCoder, to the object being written. An
    // object that adopts no Coding fails the archive (kCoderInvalidValueError).
    void encodeObject(const Value& object, std::string_view key) override;
    void encodeBool(bool value, std::string_view key) override;
    void encodeInt32(std::int32_t value, std::string_view key) override;
    void encodeInt64(std::int64_t value, std::string_view key) override;
    void encodeFloat(float value, std::string_view key) override;
    void encodeDouble(double value, std::string_view key) override;
    // Unkeyed data objects go under "$0", "$1", ... of the object being written.
    void encodeDataObject(const Data& data) override;

    // The archive's bytes; the first failure of the encoding instead. Later encoding calls are ignored.
    [[nodiscard]] std::expected<Data, Error> finishEncoding();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
