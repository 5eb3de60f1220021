/*
 * Holds the data of v2 replies as plain objects with getters and setters. A common base carries
 * the optional error; the modify reply adds one success object that leads to the changed object's
 * id and sync token, and the read reply adds a vector of transactions. The subclasses per
 * transaction kind add no data and differ by their runtime class. No setter checks its argument or
 * touches another field, so nothing here forces a reply to have exactly one of success and error.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsTransaction.h"

// A forward declaration is enough for the shared pointer returned below; a caller that looks into
// the result must include the full class.
class ZKPResponseError;

// The error of a v2 reply, element "Error".
class ZKPNvsError : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    const OptionalString& requestId() const { return requestId_; }
    void setRequestId(OptionalString v) { requestId_ = std::move(v); }
    const OptionalString& requestName() const { return requestName_; }
    void setRequestName(OptionalString v) { requestName_ = std::move(v); }
    const std::optional<base::Date>& processedTime() const { return processedTime_; }
    void setProcessedTime(std::optional<base::Date> v) { processedTime_ = v; }
    // Kept in 64 bits here; responseError() narrows it.
    std::int64_t errorCode() const { return errorCode_; }
    void setErrorCode(std::int64_t v) { errorCode_ = v; }
    const OptionalString& errorMessage() const { return errorMessage_; }
    void setErrorMessage(OptionalString v) { errorMessage_ = std::move(v); }

    // A new response error with this code (as a 32-bit value) and message.
    std::shared_ptr<ZKPResponseError> responseError() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString requestId_;
    OptionalString requestName_;
    std::optional<base::Date> processedTime_;
    // Not optional, unlike its neighbours: 0 is also the value of an error whose code was never
    // set.
    std::int64_t errorCode_ = 0;
    OptionalString errorMessage_;
};

// A v2 reply, element "RestResponse": its error, when there is one.
class ZKPNvsOperationResponse : public base::Object {
public:
    ~ZKPNvsOperationResponse() override = default;

    // Null when the reply carried no error, so test it before use.
    const std::shared_ptr<ZKPNvsError>& error() const { return error_; }
    void setError(std::shared_ptr<ZKPNvsError> v) { error_ = std::move(v); }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // Private, so subclasses go through error() and setError().
    std::shared_ptr<ZKPNvsError> error_;
};

// The object a modify made or changed, element "ObjectRef".
class ZKPNvsModResponseObject : public base::Object {
public:
    // May be null, as in a newly made object; description() allows for that.
    const std::shared_ptr<ZKPNvsId>& id() const { return id_; }
    void setId(std::shared_ptr<ZKPNvsId> v) { id_ = std::move(v); }
    const std::optional<std::string>& syncToken() const { return syncToken_; }
    void setSyncToken(std::optional<std::string> v) { syncToken_ = std::move(v); }
    const std::optional<base::Date>& lastUpdatedTime() const { return lastUpdatedTime_; }
    void setLastUpdatedTime(std::optional<base::Date> v) { lastUpdatedTime_ = v; }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> id_;
    std::optional<std::string> syncToken_;
    std::optional<base::Date> lastUpdatedTime_;
};

// The success part of a modify reply, element "Success".
class ZKPNvsModResponseEntities : public base::Object {
public:
    // The request id echoed.
    const std::optional<std::string>& operationId() const { return operationId_; }
    void setOperationId(std::optional<std::string> v) { operationId_ = std::move(v); }
    // The path to the changed object's id runs through three pointers, entities(),
    // responseObject() and id(), and any of them can be null.
    const std::shared_ptr<ZKPNvsModResponseObject>& responseObject() const { return responseObject_; }
    void setResponseObject(std::shared_ptr<ZKPNvsModResponseObject> v) { responseObject_ = std::move(v); }
    const std::optional<std::string>& requestName() const { return requestName_; }
    void setRequestName(std::optional<std::string> v) { requestName_ = std::move(v); }
    const std::optional<base::Date>& processedTime() const { return processedTime_; }
    void setProcessedTime(std::optional<base::Date> v) { processedTime_ = v; }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> operationId_;
    std::shared_ptr<ZKPNvsModResponseObject> responseObject_;
    std::optional<std::string> requestName_;
    std::optional<base::Date> processedTime_;
};

// The reply to a modify: its success part or its error.
class ZKPNvsModOperationResult : public ZKPNvsOperationResponse {
public:
    // Null unless a success part was set. Look at error() as well, since an empty reply has
    // neither.
    const std::shared_ptr<ZKPNvsModResponseEntities>& entities() const { return entities_; }
    void setEntities(std::shared_ptr<ZKPNvsModResponseEntities> v) { entities_ = std::move(v); }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsModResponseEntities> entities_;
};

// The reply to a read: the transactions read (the subclasses name the list) and the error.
class ZKPNvsTxnReadOperationResponse : public ZKPNvsOperationResponse {
public:
    using TransactionList = std::vector<std::shared_ptr<ZKPNvsTransaction>>;

    // A reference to the stored vector, not a copy: setEntities() replaces the contents, so
    // iterators and element references taken earlier do not survive it.
    const TransactionList& entities() const { return entities_; }
    void setEntities(TransactionList v) { entities_ = std::move(v); }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // Typed by the common base class, so a caller that needs the fields of an invoice or estimate
    // has to cast. Empty, never null, when nothing was read.
    TransactionList entities_;
};

// List "Estimates" of "Estimate".
class ZKPNvsEstimateReadOperationResponse : public ZKPNvsTxnReadOperationResponse {
public:
    // Hides the inherited member of the same name. Without this declaration the expression
    // ZKPNvsEstimateReadOperationResponse::runtimeClass would still compile but would name the
    // base reply, whose mapping has no list element.
    static const base::Class& runtimeClass;
};

// List "Invoices" of "Invoice".
class ZKPNvsInvoiceReadOperationResponse : public ZKPNvsTxnReadOperationResponse {
public:
    static const base::Class& runtimeClass;
};

// List "SalesReceipts" of "SalesReceipt".
class ZKPNvsSalesReceiptReadOperationResponse : public ZKPNvsTxnReadOperationResponse {
public:
    static const base::Class& runtimeClass;
};
