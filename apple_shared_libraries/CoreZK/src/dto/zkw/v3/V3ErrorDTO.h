#pragma once

#include "error_handling/TavrikResponseDTO.h"

// One error of a V3 fault: <Error code=".." element=".."><Message/><Detail/></Error>.
class V3ErrorDTO : public ErrorDTO {
public:
    static const base::Class& runtimeClass;
};
