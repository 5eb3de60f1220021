#pragma once

#include "error_handling/TavrikResponseDTO.h"

// A V3 fault: the service's <Fault type=".."> with its "Error" children.
class V3FaultDTO : public FaultDTO {
public:
    static const base::Class& runtimeClass;
};
