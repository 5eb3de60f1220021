#pragma once

#include <memory>
#include <string>

#include "dto/zkw/v3/V3ListEntityDTO.h"

class V3ReferenceTypeDTO;

// A customer type, with its parent type.
class V3CustomerTypeDTO : public V3ListEntityDTO {
public:
    std::shared_ptr<V3ReferenceTypeDTO> customerTypeParentRef;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
