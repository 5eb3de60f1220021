#pragma once

#include <optional>
#include <string>

#include "base/Coding.h"
#include "base/Object.h"

// A reference to another entity: the id as the element's text, the entity type in its "type" attribute.
// Holders share one object; it is not copied.
class V3ReferenceTypeDTO : public base::Object, public base::Coding {
public:
    V3ReferenceTypeDTO() = default;
    V3ReferenceTypeDTO(const V3ReferenceTypeDTO&) = delete;
    V3ReferenceTypeDTO& operator=(const V3ReferenceTypeDTO&) = delete;

    std::optional<std::string> id;
    std::optional<std::string> type;

    // "id" and "type"; an absent value is archived as null.
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
