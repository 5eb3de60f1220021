#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

class V3BatchItemRequestDTO;

// A V3 batch request: <TavrikBatchRequest requestId=".." xmlns=".."> with its "BatchItem" children.
class V3TavrikBatchRequestDTO : public base::Object {
public:
    std::optional<std::string> requestId;
    // The V3 schema's namespace, set by whoever builds the request.
    std::optional<std::string> xmlns;
    std::vector<std::shared_ptr<V3BatchItemRequestDTO>> batchItems;

    // Appends the item after those already added; a null item is ignored.
    void addBatchItem(std::shared_ptr<V3BatchItemRequestDTO> item);

    std::string description() const override;
    static const base::Class& runtimeClass;
};
