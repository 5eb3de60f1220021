#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsTransaction.h"
#include "model/protocol/ZKPOperation.h"

// The configuration key of the v2 data-services namespace URI; without it the built-in one applies.
inline constexpr std::string_view ZKP_NVS_NAMESPACE_KEY = "nvsNamespaceURI";
inline constexpr std::string_view ZKP_NVS_DEFAULT_NAMESPACE =
    "http://www.zelkara-online.example/data-services/v2";
inline constexpr std::string_view ZKP_XML_SCHEMA_INSTANCE_NAMESPACE =
    "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view ZKP_XML_SCHEMA_NAMESPACE = "http://www.w3.org/2001/XMLSchema";

// An operation of the v2 data services: sent alone as the whole request body and answered by one element
// of its response class. Its element carries the three namespaces as attributes, and neither the
// "operationId" attribute nor the dependencies of the older protocol.
class ZKPNvsOperation : public ZKPOperation {
public:
    using OptionalString = std::optional<std::string>;

    // The three namespace URIs.
    ZKPNvsOperation();

    // The entity kind ("estimate", "invoice", "salesreceipt"); none here.
    virtual OptionalString type() const { return std::nullopt; }
    // The class that parses the reply; none here.
    virtual const base::Class* responseKlass() const { return nullptr; }

    const OptionalString& xmlNsXsi() const { return xmlNsXsi_; }
    void setXmlNsXsi(OptionalString v) { xmlNsXsi_ = std::move(v); }
    const OptionalString& xmlNsXsd() const { return xmlNsXsd_; }
    void setXmlNsXsd(OptionalString v) { xmlNsXsd_ = std::move(v); }
    const OptionalString& xmlNs() const { return xmlNs_; }
    void setXmlNs(OptionalString v) { xmlNs_ = std::move(v); }

    // The configured v2 namespace URI, else the built-in one.
    static std::string dataServicesNamespace();

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString xmlNsXsi_;
    OptionalString xmlNsXsd_;
    OptionalString xmlNs_;
};

// Adds or modifies one transaction of the current realm: element "Mod" with the request id, the realm and
// the transaction under the subclass's element name.
class ZKPNvsTxnModOperation : public ZKPNvsOperation {
public:
    // The realm is the current realm of the application context.
    ZKPNvsTxnModOperation();

    const OptionalString& realmId() const { return realmId_; }
    void setRealmId(OptionalString v) { realmId_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTransaction>& transaction() const { return transaction_; }
    void setTransaction(std::shared_ptr<ZKPNvsTransaction> v) { transaction_ = std::move(v); }

    // ZKPNvsModOperationResult.
    const base::Class* responseKlass() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString realmId_;
    std::shared_ptr<ZKPNvsTransaction> transaction_;
};

// Reads transactions by id. Made without a request id, with the three flags set.
class ZKPNvsTxnReadOperation : public ZKPNvsOperation {
public:
    using IdList = std::vector<std::shared_ptr<ZKPNvsId>>;

    ZKPNvsTxnReadOperation();

    const IdList& transactionIdSet() const { return transactionIdSet_; }
    void setTransactionIdSet(IdList v) { transactionIdSet_ = std::move(v); }
    bool templateRefMapEnable() const { return templateRefMapEnable_; }
    void setTemplateRefMapEnable(bool v) { templateRefMapEnable_ = v; }
    bool includeDiscountLineDetails() const { return includeDiscountLineDetails_; }
    void setIncludeDiscountLineDetails(bool v) { includeDiscountLineDetails_ = v; }
    bool includeGroupMemberFlag() const { return includeGroupMemberFlag_; }
    void setIncludeGroupMemberFlag(bool v) { includeGroupMemberFlag_ = v; }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    IdList transactionIdSet_;
    bool templateRefMapEnable_ = true;
    bool includeDiscountLineDetails_ = true;
    bool includeGroupMemberFlag_ = true;
};
