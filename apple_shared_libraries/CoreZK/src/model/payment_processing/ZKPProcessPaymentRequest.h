#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/common/ZKPMobileDeviceInfo.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPOperationResponse.h"

// The base of the payment service's direct requests: an operation request that is always sensitive.
class ZKPProcessPaymentRequest : public ZKPOperationRequest {
public:
    bool isSensitive() const override { return true; }

    static const base::Class& runtimeClass;
};

// A direct card charge: element "paymentCharge" (no "operationId") with the list "operations", the
// attributes "amount", "creditCardNumber", "expirationDate", "billingZip", "cardholderName",
// "securityCode", "memo" and the child "mobileDeviceInfo".
class ZKPProcessCCPaymentRequest : public ZKPProcessPaymentRequest {
public:
    std::optional<base::Decimal> amount;
    std::optional<std::string> creditCardNumber;
    std::optional<std::string> expirationDate;
    std::optional<std::string> billingZip;
    std::optional<std::string> cardholderName;
    std::optional<std::string> securityCode;
    std::optional<std::string> memo;
    std::shared_ptr<ZKPMobileDeviceInfo> mobileDeviceInfo;

    // Leaves out the number, the expiry and the security code.
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The payment service's answer: element "paymentOperationResponse", the parts of an operation response,
// then the attributes "statusCode", "authCode", "swId", "transactionId", "timestamp".
class ZKPPaymentOperationResponse : public ZKPOperationResponse {
public:
    std::optional<std::string> statusCode;
    std::optional<std::string> authCode;
    std::optional<std::string> swId;
    std::optional<std::string> transactionId;
    std::optional<base::Date> timestamp;

    std::string description() const override;

    static const base::Class& runtimeClass;
};
