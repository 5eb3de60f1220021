#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

class V3ReferenceTypeDTO;

// The tax a customer is charged: one tax or one tax group.
class V3TaxChoiceGroupDTO : public base::Object {
public:
    std::shared_ptr<V3ReferenceTypeDTO> taxRef;
    std::shared_ptr<V3ReferenceTypeDTO> taxGroupRef;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
