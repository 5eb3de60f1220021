#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "dto/ZKPNvsTxnLineItem.h"
#include "dto/ZKPNvsTxnTemplate.h"

// A transaction as the older (v2) data services transfer it: its identity, template, header and lines.
class ZKPNvsTransaction : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using LineList = std::vector<std::shared_ptr<ZKPNvsTxnLineItem>>;

    ZKPNvsTransaction() = default;

    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString v) { internalId_ = std::move(v); }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }
    const std::shared_ptr<ZKPNvsId>& externalId() const { return externalId_; }
    void setExternalId(std::shared_ptr<ZKPNvsId> v) { externalId_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnTemplate>& txnTemplate() const { return txnTemplate_; }
    void setTxnTemplate(std::shared_ptr<ZKPNvsTxnTemplate> v) { txnTemplate_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnHeader>& header() const { return header_; }
    void setHeader(std::shared_ptr<ZKPNvsTxnHeader> v) { header_ = std::move(v); }
    const LineList& lineItems() const { return lineItems_; }
    void setLineItems(LineList v) { lineItems_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString internalId_;
    OptionalString syncToken_;
    std::shared_ptr<ZKPNvsId> externalId_;
    std::shared_ptr<ZKPNvsTxnTemplate> txnTemplate_;
    std::shared_ptr<ZKPNvsTxnHeader> header_;
    LineList lineItems_;
};
