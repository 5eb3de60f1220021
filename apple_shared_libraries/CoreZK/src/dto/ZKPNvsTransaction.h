#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsMetaData.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "dto/ZKPNvsTxnLineItem.h"
#include "dto/ZKPNvsTxnTaxLineItem.h"
#include "dto/ZKPNvsTxnTemplate.h"

class ZKPSalesTransaction;

// A transaction as the older (v2) data services transfer it: its identity, meta data, template, header,
// lines and tax lines. Written under the name its operation gives it; the invoice, estimate and sales
// receipt name themselves.
class ZKPNvsTransaction : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using LineList = std::vector<std::shared_ptr<ZKPNvsTxnLineItem>>;
    using TaxLineList = std::vector<std::shared_ptr<ZKPNvsTxnTaxLineItem>>;

    ZKPNvsTransaction() = default;
    ~ZKPNvsTransaction() override = default;

    const std::shared_ptr<ZKPNvsId>& internalId() const { return internalId_; }
    void setInternalId(std::shared_ptr<ZKPNvsId> v) { internalId_ = std::move(v); }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }
    const std::shared_ptr<ZKPNvsMetaData>& metaData() const { return metaData_; }
    void setMetaData(std::shared_ptr<ZKPNvsMetaData> v) { metaData_ = std::move(v); }
    // "ExternalKey".
    const std::shared_ptr<ZKPNvsId>& externalId() const { return externalId_; }
    void setExternalId(std::shared_ptr<ZKPNvsId> v) { externalId_ = std::move(v); }
    bool synchronized() const { return synchronized_; }
    void setSynchronized(bool v) { synchronized_ = v; }
    const std::shared_ptr<ZKPNvsTxnTemplate>& txnTemplate() const { return txnTemplate_; }
    void setTxnTemplate(std::shared_ptr<ZKPNvsTxnTemplate> v) { txnTemplate_ = std::move(v); }
    const OptionalString& draft() const { return draft_; }
    void setDraft(OptionalString v) { draft_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnHeader>& header() const { return header_; }
    void setHeader(std::shared_ptr<ZKPNvsTxnHeader> v) { header_ = std::move(v); }
    const LineList& lineItems() const { return lineItems_; }
    void setLineItems(LineList v) { lineItems_ = std::move(v); }
    // Empty (none) until a sales tax is put in.
    const TaxLineList& taxLines() const { return taxLines_; }
    void setTaxLines(TaxLineList v) { taxLines_ = std::move(v); }

    // The model class of the conversion: none here.
    virtual const base::Class* zkpTransactionKlass() const { return nullptr; }
    // A new, unsaved model transaction of zkpTransactionKlass filled from the record; none here.
    virtual std::shared_ptr<ZKPSalesTransaction> zkpTransaction() const;
    // A new record of the receiver's class: identifiers, meta data, template and header copied, the line
    // lists new lists of the same line objects, the rest shared.
    std::shared_ptr<ZKPNvsTransaction> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> internalId_;
    OptionalString syncToken_;
    std::shared_ptr<ZKPNvsMetaData> metaData_;
    std::shared_ptr<ZKPNvsId> externalId_;
    bool synchronized_ = false;
    std::shared_ptr<ZKPNvsTxnTemplate> txnTemplate_;
    OptionalString draft_;
    std::shared_ptr<ZKPNvsTxnHeader> header_;
    LineList lineItems_;
    TaxLineList taxLines_;
};
