/*
 * Collects operations into one batch that is mapped to XML as a single list. Operations keep the
 * order in which they were added, and removal goes by equality, not by pointer.
 */
#include "model/protocol/ZKPOperationRequest.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPOperationRequest::runtimeClass = base::ClassBuilder<ZKPOperationRequest>::lazy(
    "ZKPOperationRequest", [](base::ClassBuilder<ZKPOperationRequest>& c) {
        c.property("operations", &ZKPOperationRequest::operations_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPOperationRequest", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // Looks the classes up by name, so this file needs no include of their
                           // headers.
                           node.addArrayWithName("operations", {base::Class::named("ZKPZKReadOperation"),
                                                                base::Class::named("ZKPZKWriteOperation")});
                       }});

}  // namespace

void ZKPOperationRequest::addOperation(std::shared_ptr<ZKPOperation> operation) {
    if (operation) operations_.push_back(std::move(operation));
}

void ZKPOperationRequest::addOperations(const OperationList& operations) {
    // Goes through addOperation(), which drops null entries one by one.
    for (const auto& operation : operations) addOperation(operation);
}

void ZKPOperationRequest::removeOperation(const std::shared_ptr<ZKPOperation>& operation) {
    if (!operation) return;
    // With ZKPOperation's own isEqual(), a different object of the same class and id is removed
    // too.
    std::erase_if(operations_, [&](const std::shared_ptr<ZKPOperation>& o) { return o && o->isEqual(*operation); });
}

// One sensitive operation makes the whole batch sensitive; an empty batch is not.
bool ZKPOperationRequest::isSensitive() const {
    return std::ranges::any_of(operations_, [](const auto& operation) { return operation->isSensitive(); });
}

std::string ZKPOperationRequest::description() const {
    std::string list;
    // The separator goes in front of later items, so "A" and "B" give "A, B" with no trailing
    // comma.
    for (const auto& operation : operations_) list += (list.empty() ? "" : ", ") + operation->description();
    return base::format("<#ZKPOperationRequest operations=(%@)>", list);
}
