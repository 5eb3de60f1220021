#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/common/ZKPMobileDeviceInfo.h"
#include "model/protocol/ZKPOperation.h"
#include "model/protocol/ZKPOperationResult.h"

// A charge of a card token: element "merchantChargeOperation" with the attributes "amount",
// "creditCardToken", "expirationDate", "billingZip", "cardHolderName", "securityCode", the child "memo" and
// the child "mobileDeviceInfo".
class ZKPMerchantChargeOperation : public ZKPOperation {
public:
    std::optional<base::Decimal> amount;
    std::optional<std::string> creditCardToken;
    std::optional<std::string> expirationDate;
    std::optional<std::string> billingZip;
    std::optional<std::string> cardHolderName;
    std::optional<std::string> securityCode;
    std::optional<std::string> memo;
    std::shared_ptr<ZKPMobileDeviceInfo> mobileDeviceInfo;

    bool isSensitive() const override { return true; }
    // Leaves out the token, the expiry and the security code.
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The fetch of a charge's receipt: element "merchantReceiptOperation", attribute "transactionId".
class ZKPMerchantReceiptOperation : public ZKPOperation {
public:
    std::optional<std::string> transactionId;

    bool isSensitive() const override { return true; }
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The upload of the customer's signature for a charge: element "merchantSignatureOperation" with the
// attributes "encoding", "imageType", "transactionId" and the text child "encodedData".
class ZKPMerchantSignatureOperation : public ZKPOperation {
public:
    std::optional<std::string> encoding;
    std::optional<std::string> imageType;
    std::optional<std::string> transactionId;
    std::optional<std::string> encodedData;

    bool isSensitive() const override { return true; }
    // Leaves out the encoded signature.
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The void of a direct card charge: element "voidCCPaymentRequest", attribute "SWID".
class ZKPVoidCCPaymentRequest : public ZKPOperation {
public:
    std::optional<std::string> SWID;

    bool isSensitive() const override { return true; }
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The answer to a charge: element "merchantOperationResult" with the attributes "status", "authCode",
// "transactionId", "timestamp" and the text child "statusMsg".
class ZKPMerchantChargeOperationResult : public ZKPOperationResult {
public:
    std::optional<std::string> status;
    std::optional<std::string> authCode;
    std::optional<std::string> transactionId;
    std::optional<base::Date> timestamp;
    std::optional<std::string> statusMsg;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The answer to a signature upload: element "merchantSignatureOperationResult" with the attributes
// "status", "transactionId" and the text child "statusMsg".
class ZKPMerchantSignatureOperationResult : public ZKPOperationResult {
public:
    std::optional<std::string> status;
    std::optional<std::string> transactionId;
    std::optional<std::string> statusMsg;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The answer to a receipt fetch: element "paymentReceiptResult" with the attributes "status",
// "transactionId" and the text children "statusMsg" and "encodedData" (the receipt).
class ZKPPaymentReceiptResult : public ZKPOperationResult {
public:
    std::optional<std::string> status;
    std::optional<std::string> transactionId;
    std::optional<std::string> statusMsg;
    std::optional<std::string> encodedData;

    // Leaves out the encoded receipt.
    std::string description() const override;

    static const base::Class& runtimeClass;
};
