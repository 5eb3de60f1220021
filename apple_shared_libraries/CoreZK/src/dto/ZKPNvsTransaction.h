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
#include "dto/ZKPNvsTxnTaxLineItem.h"
#include "dto/ZKPNvsTxnTemplate.h"

// A transaction as the older (v2) data services transfer it: its identity, template, header, lines and tax
// lines.
class ZKPNvsTransaction : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using LineList = std::vector<std::shared_ptr<ZKPNvsTxnLineItem>>;
    using TaxLineList = std::vector<std::shared_ptr<ZKPNvsTxnTaxLineItem>>;

    ZKPNvsTransaction() = default;

    const std::shared_ptr<ZKPNvsId>& internalId() const { return internalId_; }
    void setInternalId(std::shared_ptr<ZKPNvsId> v) { internalId_ = std::move(v); }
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
    // Empty (none) until a sales tax is put in.
    const TaxLineList& taxLines() const { return taxLines_; }
    void setTaxLines(TaxLineList v) { taxLines_ = std::move(v); }
    // The record's service meta data; the model only clears it.
    const std::shared_ptr<base::Object>& metaData() const { return metaData_; }
    void setMetaData(std::shared_ptr<base::Object> v) { metaData_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> internalId_;
    OptionalString syncToken_;
    std::shared_ptr<ZKPNvsId> externalId_;
    std::shared_ptr<ZKPNvsTxnTemplate> txnTemplate_;
    std::shared_ptr<ZKPNvsTxnHeader> header_;
    LineList lineItems_;
    TaxLineList taxLines_;
    std::shared_ptr<base::Object> metaData_;
};
