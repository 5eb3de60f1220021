/*
 * Gives operations their identity and their links to one another. The constructor draws a unique
 * token as the id, addDependency() copies another operation's id into a list, and equality and
 * hash rest on the id alone. The runtime class and XML mapping expose the id and the list under
 * the same names, with a hand-written accessor pair because the list may be absent.
 */
#include "model/protocol/ZKPOperation.h"

#include <functional>
#include <typeinfo>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/protocol/ZKPOperationResult.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPId::runtimeClass = base::ClassBuilder<ZKPId>::lazy(
    "ZKPId", [](base::ClassBuilder<ZKPId>& c) { c.property("id", &ZKPId::id); });

const base::Class& ZKPOperationId::runtimeClass = base::ClassBuilder<ZKPOperationId>::lazy(
    "ZKPOperationId",
    [](base::ClassBuilder<ZKPOperationId>& c) { c.property("operationId", &ZKPOperationId::operationId); });

namespace {

// An id's own optional text; no id hashes as the empty text.
std::size_t hashOfId(const std::optional<std::string>& id) { return std::hash<std::string>()(id.value_or("")) + 31; }

}  // namespace

const base::Class& ZKPOperation::runtimeClass =
    base::ClassBuilder<ZKPOperation>::lazy("ZKPOperation", [](base::ClassBuilder<ZKPOperation>& c) {
        c.property("operationId", &ZKPOperation::operationId_)
            .property(
                "dependencies", "T@\"Array\",&,V_dependencies",
                [](const ZKPOperation& o) {
                    // An absent list reads as a null value, which keeps it distinct from a list
                    // that is present but empty.
                    return o.dependencies_ ? base::detail::PropertyKind<ZKPOperation::DependencyList>::get(
                                                 *o.dependencies_)
                                           : base::Value();
                },
                [](ZKPOperation& o, const base::Value& v) {
                    // The counterpart of the getter: writing null removes the list altogether, it
                    // does not empty it.
                    if (v.isNull()) {
                        o.dependencies_.reset();
                        return true;
                    }
                    // Filled apart and moved in after the conversion succeeds, so a value of the
                    // wrong kind returns false and leaves the old list unchanged.
                    ZKPOperation::DependencyList list;
                    if (!base::detail::PropertyKind<ZKPOperation::DependencyList>::set(list, v)) return false;
                    o.dependencies_ = std::move(list);
                    return true;
                });
    });

namespace {

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPId", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addValueChildElement("id"); }}),
    registerXMLMapping("ZKPOperationId", {.fillXMLMetaData =
                                              [](XMLComplexElementMetaData& node) {
                                                  // The id is the text of the element itself, so no
                                                  // further child is named.
                                                  node.addValueChildElement("operationId");
                                              }}),
    registerXMLMapping("ZKPOperation", {.fillXMLMetaData =
                                            [](XMLComplexElementMetaData& node) {
                                                node.addAttribute("operationId");
                                                node.addArrayWithName("dependencies", {&ZKPOperationId::runtimeClass});
                                            }}),
};

}  // namespace

std::string ZKPId::description() const { return base::format("<#ZKPId id=%@>", id); }

bool ZKPOperationId::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    // Compares the exact dynamic types, so a subclass object never equals a base object in either
    // direction; this also makes the cast below valid.
    if (typeid(other) != typeid(*this)) return false;
    return static_cast<const ZKPOperationId&>(other).operationId == operationId;
}

std::size_t ZKPOperationId::hash() const { return hashOfId(operationId); }

std::string ZKPOperationId::description() const { return base::format("<#ZKPOperationId operationId=%@>", operationId); }

ZKPOperation::ZKPOperation() : operationId_(ZKPUtilities::generateUniqueToken()) {}

void ZKPOperation::addDependency(const ZKPOperation* operation) {
    if (!operation) return;
    // The first call creates the list with room for two ids; a third makes it grow as usual.
    if (!dependencies_) dependencies_.emplace().reserve(2);
    // Takes the id's text as it is now. If the other operation is given a new id later, this entry
    // keeps the old one. Repeated calls with the same operation add repeated entries.
    dependencies_->push_back(std::make_shared<ZKPOperationId>(operation->operationId_));
}

// By default an operation is complete after one result; a paged operation has to override this.
bool ZKPOperation::hasMoreDataToFetch(const std::shared_ptr<ZKPOperationResult>&) const { return false; }

bool ZKPOperation::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    if (typeid(other) != typeid(*this)) return false;
    // Dependencies play no part: two operations of one class with the same id are equal whatever
    // they depend on.
    return static_cast<const ZKPOperation&>(other).operationId_ == operationId_;
}

// Follows the id, so calling setOperationId() on an operation stored in a hashed container would
// leave it in the wrong bucket.
std::size_t ZKPOperation::hash() const { return hashOfId(operationId_); }

std::string ZKPOperation::description() const {
    return base::format("<#%@ operationId=%@; dependencies=%lu>", className(), operationId_,
                        dependencies_ ? dependencies_->size() : 0);
}
