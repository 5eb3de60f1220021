#include "dto/zkw/v3/V3TavrikBatchRequestDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3BatchItemRequestDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3TavrikBatchRequestDTO::runtimeClass = base::ClassBuilder<V3TavrikBatchRequestDTO>::lazy(
    "V3TavrikBatchRequestDTO", [](base::ClassBuilder<V3TavrikBatchRequestDTO>& c) {
        c.property("requestId", &V3TavrikBatchRequestDTO::requestId)
            .property("xmlns", &V3TavrikBatchRequestDTO::xmlns)
            .property("batchItems", &V3TavrikBatchRequestDTO::batchItems);
    });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3TavrikBatchRequestDTO", "TavrikBatchRequest", [](XMLComplexElementMetaData& node) {
        node.addAttributes({"requestId", "xmlns"});
        node.addChildElementOfType(&V3BatchItemRequestDTO::runtimeClass, "batchItems");
    });
}  // namespace

void V3TavrikBatchRequestDTO::addBatchItem(std::shared_ptr<V3BatchItemRequestDTO> item) {
    if (item) batchItems.push_back(std::move(item));
}

std::string V3TavrikBatchRequestDTO::description() const {
    return base::format("<V3TavrikBatchRequestDTO: requestId=%@; batchItems=%lu>", requestId,
                        batchItems.size());
}
