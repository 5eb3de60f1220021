#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

// A line that holds an ordered list of other lines. Unlike a plain sales line it can be made directly.
class ZKPLineItemGroup : public ZKPTransactionLineItem {
public:
    using LineList = ZKPTransaction::LineList;

    ZKPLineItemGroup();

    const LineList& lineItems() const { return lineItems_; }
    void setLineItems(LineList v) { lineItems_ = std::move(v); }
    // Appends the line; an absent line is ignored.
    void addItem(std::shared_ptr<ZKPTransactionLineItemBase> line);
    // Replaces the line at an index below the count with a present line; otherwise nothing.
    void updateLineItemAtIndex(std::size_t index, std::shared_ptr<ZKPTransactionLineItemBase> line);
    // Removes the line at an index below the count; otherwise nothing.
    void removeLineItemAtIndex(std::size_t index);

    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    LineList lineItems_;
};
