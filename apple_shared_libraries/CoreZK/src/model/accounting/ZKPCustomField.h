#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Coding.h"
#include "base/Object.h"
#include "base/Value.h"

// One custom-field value of a sales transaction, held as the very V3 object the service exchanges; the
// properties read and write its members ("Name", "StringValue", "DefinitionId"). Writing none removes the
// member.
class ZKPCustomField : public base::Object, public base::Coding {
public:
    using OptionalString = std::optional<std::string>;

    // The object {"Type": "StringType"}.
    ZKPCustomField();
    // A copy of one element of a transaction's custom-field list, nothing added.
    explicit ZKPCustomField(base::Dictionary dictionary) : customFieldDict_(std::move(dictionary)) {}

    OptionalString labelName() const;
    void setLabelName(OptionalString name);
    OptionalString fieldValue() const;
    void setFieldValue(OptionalString value);
    // Which of the company's three sales custom fields: slot 0, 1 or 2 ("DefinitionId" "1", "2", "3").
    std::int64_t type() const;
    // A slot other than 0 to 2 removes "DefinitionId".
    void setType(std::int64_t slot);

    const base::Dictionary& customFieldDict() const { return customFieldDict_; }
    base::Dictionary& customFieldDict() { return customFieldDict_; }
    void setCustomFieldDict(base::Dictionary dictionary) { customFieldDict_ = std::move(dictionary); }
    // The backing object itself.
    const base::Dictionary& toJSON() const { return customFieldDict_; }

    // 0 gives "1", 1 "2", 2 "3"; any other slot none.
    static OptionalString customFieldTypeToString(std::int64_t slot);
    // "2" gives 1, "3" gives 2, anything else 0.
    static std::int64_t stringToCustomFieldType(const OptionalString& text);

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString text(std::string_view member) const;
    void setText(std::string_view member, OptionalString value);

    base::Dictionary customFieldDict_;
};
