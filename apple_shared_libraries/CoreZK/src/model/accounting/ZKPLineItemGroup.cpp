/*
 * Holds an ordered list of lines and edits it by position. The edit methods ignore absent lines
 * and indexes past the end without reporting it, so a caller learns of neither. setLineItems()
 * replaces the whole list as given.
 */
#include "model/accounting/ZKPLineItemGroup.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPLineItemGroup::runtimeClass =
    base::ClassBuilder<ZKPLineItemGroup, ZKPTransactionLineItem>::lazy(
        "ZKPLineItemGroup", [](base::ClassBuilder<ZKPLineItemGroup, ZKPTransactionLineItem>& c) {
            c.property("lineItems", &ZKPLineItemGroup::lineItems, &ZKPLineItemGroup::setLineItems);
        });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPLineItemGroup", {.getXMLElementName = [](const base::Class&) { return std::string("itemGroup"); }});

constexpr std::size_t kInitialCapacity = 10;

}  // namespace

// Reserves room but adds no lines: the list starts with size 0.
ZKPLineItemGroup::ZKPLineItemGroup() : ZKPTransactionLineItem(Internal{}) { lineItems_.reserve(kInitialCapacity); }

void ZKPLineItemGroup::addItem(std::shared_ptr<ZKPTransactionLineItemBase> line) {
    if (line) lineItems_.push_back(std::move(line));
}

void ZKPLineItemGroup::updateLineItemAtIndex(std::size_t index, std::shared_ptr<ZKPTransactionLineItemBase> line) {
    if (line && index < lineItems_.size()) lineItems_[index] = std::move(line);
}

void ZKPLineItemGroup::removeLineItemAtIndex(std::size_t index) {
    // Later lines move down by one: removing index 1 of three lines puts the former index 2 at 1.
    if (index < lineItems_.size()) lineItems_.erase(lineItems_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string ZKPLineItemGroup::debugDescription() const {
    std::string lines = "(";
    // setLineItems() does not filter absent lines, so each entry is checked here before use.
    for (std::size_t i = 0; i < lineItems_.size(); ++i)
        lines += (i ? ", " : "") + (lineItems_[i] ? lineItems_[i]->debugDescription() : std::string("(null)"));
    lines += ")";
    return base::format("#ZKPLineItemGroup: [lineitems=%@]:%@", lines, ZKPTransactionLineItem::debugDescription());
}
