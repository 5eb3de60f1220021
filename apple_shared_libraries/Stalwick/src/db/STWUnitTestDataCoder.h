#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Coder.h"
#include "base/Object.h"
#include "base/Value.h"
#include "db/PropertyDescription.h"

namespace base {
class Class;
}
class STWUnitTestDataManager;

// The declared type name of a property from its attribute text, read up to the first ",": a class name
// for `@"Name"`, "Object*" for a bare `@`, C type names for the scalar letters ("int", "long long",
// "unsigned char", ...), "*" for a pointer, "int[]" for an array, "struct {...}" for a structure.
std::string PropertyCodeToStandardTypeString(std::string_view attributes);

// The keyed decoder of one fixture entity specification: holds the class and the column headers of an
// "ent" line and answers the decoding calls of the entity being built from the current value row.
//
// Headers: a property name; "property.sub" for a nested object built from several columns; "property*other"
// for a reference to an entity of an earlier row whose property "other" equals the column's text; empty
// or beginning with "//" for an ignored column. Values: "-nil-" is an explicit nothing; other texts are
// read by the property's declared type (text, number, decimal, day offset from today, list identifier).
class STWUnitTestDataCoder : public base::Coder, public base::Object {
public:
    using Stack = std::vector<std::shared_ptr<base::Array>>;
    static constexpr std::string_view kNilValue = "-nil-";

    STWUnitTestDataCoder(const base::Class* entityClass, const std::vector<std::string>& headers,
                         const std::shared_ptr<STWUnitTestDataManager>& manager);
    static std::shared_ptr<STWUnitTestDataCoder> unitTestDataCoderForClass(
        const base::Class* entityClass, const std::vector<std::string>& headers,
        const std::shared_ptr<STWUnitTestDataManager>& manager);

    // Prepares the decoder for one row (the values after the class name) and the lists its references
    // may see; answers the properties whose value was "-nil-" (none when there are none).
    std::optional<std::vector<std::string>> setEntityData(const std::vector<std::string>& values, Stack referenceableEntities);

    // ---- Keyed decoding

    base::Value decodeObjectForKey(std::string_view key) override;
    bool decodeBoolForKey(std::string_view key) override;
    std::int32_t decodeInt32ForKey(std::string_view key) override;
    std::int64_t decodeInt64ForKey(std::string_view key) override;
    float decodeFloatForKey(std::string_view key) override;
    double decodeDoubleForKey(std::string_view key) override;

    // ---- Steps

    std::string getQualifiedPropertyName(std::string_view key) const;
    std::string typeForProperty(std::string_view key) const;
    std::shared_ptr<PropertyDescription> descriptionForProperty(std::string_view key);
    base::Value callSpecialHandlerForProperty(std::string_view key, const base::Value& value);
    // The column's text without ",", or a registered handler's answer for it.
    base::Value callSpecialHandlerForNumericProperty(const std::string& qualifiedName, std::size_t index);

    static base::Value newNSStringWithValue(const std::string& value);
    static base::Value newNSNumberWithValue(const std::string& value);
    static base::Value newNSDecimalNumberWithValue(const std::string& value);
    static base::Value newNSDateWithValue(const std::string& value);
    base::Value resolveNSArrayWithIdentifier(const std::string& value);
    static base::Value unsupportedWithValue(const std::string& value);
    base::Value resolveReferenceToClass(const base::Class* cls, const std::string& property, const std::string& value) const;

    const base::Class* entityClass() const { return entityClass_; }
    const std::vector<std::string>& properties() const { return properties_; }
    const std::set<std::size_t>& ignoredColumns() const { return ignoredColumns_; }
    const base::Dictionary& entityValues() const { return entityValues_; }

    std::string className() const override { return "STWUnitTestDataCoder"; }

private:
    enum class Converter { String, Number, Decimal, Date, Array, Unsupported };
    static std::optional<Converter> simpleClass(std::string_view type);
    static std::optional<Converter> collectionClass(std::string_view type);
    base::Value convert(Converter converter, const std::string& value);
    // The column of a header equal to the qualified name; none when there is none.
    std::optional<std::size_t> columnOf(const std::string& qualifiedName) const;

    std::weak_ptr<STWUnitTestDataManager> manager_;
    const base::Class* entityClass_;
    std::vector<std::string> properties_;
    std::set<std::size_t> ignoredColumns_;
    std::vector<std::optional<std::string>> entityData_;  // none: "-nil-"
    std::map<std::string, std::shared_ptr<PropertyDescription>, std::less<>> propertyDescriptions_;
    std::set<std::string, std::less<>> unknownProperties_;
    base::Dictionary entityValues_;
    Stack referenceableEntities_;
    std::vector<const base::Class*> classStack_;
    std::vector<std::string> propertyNameStack_;
};
