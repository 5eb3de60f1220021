#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

// The answer carrying an attachable: <AttachableResponse><Attachable>..</Attachable>.
class V3AttachableResponseDTO : public base::Object {
public:
    // A ZKPAttachable, written and read with that class's own mapping.
    std::shared_ptr<base::Object> attachable;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
