#pragma once

#include <memory>
#include <string>
#include <vector>

#include "error_handling/TavrikResponseDTO.h"

class V3AttachableResponseDTO;
class V3BatchItemResponseDTO;
class V3QueryResponseDTO;

// The V3 response envelope: the service's <TavrikResponse> with the entities and the answers it carries.
class V3TavrikResponseDTO : public TavrikResponseDTO {
public:
    // Customers and invoices, in document order.
    std::vector<std::shared_ptr<base::Object>> entities;
    std::vector<std::shared_ptr<V3QueryResponseDTO>> queryResponses;
    std::vector<std::shared_ptr<V3BatchItemResponseDTO>> batchItemResponses;
    std::vector<std::shared_ptr<V3AttachableResponseDTO>> attachableResponses;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
