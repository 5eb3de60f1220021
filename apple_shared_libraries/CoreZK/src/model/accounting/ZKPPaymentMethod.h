#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPListEntity.h"

// A payment method of received payments and sales receipts, classified as cash, check or credit card by
// its type text and its name.
class ZKPPaymentMethod : public ZKPListEntity {
public:
    // The payment kind codes.
    enum Kind : std::int64_t {
        kCash = 0,
        kCheck = 1,
        kAmericanExpress = 2,
        kDiscover = 3,
        kMasterCard = 4,
        kVisa = 5,
        kOther = 6,
    };

    ZKPPaymentMethod() = default;

    // The kind as the service spells it ("Cash", "Check", "CREDIT_CARD", "Visa" ...).
    const OptionalString& paymentType() const { return paymentType_; }
    void setPaymentType(OptionalString type) { paymentType_ = std::move(type); }

    bool isCash() const;
    bool isCheck() const;
    // By the type alone.
    bool isCreditCard() const;
    // "cash", "check", "creditcard" or absent, in that order of precedence.
    OptionalString paymentBucket() const;
    // Cash, then check, then the card kinds by name or shown name, else kOther.
    std::int64_t paymentTypeForMethod() const;
    // The first method of the financial data layer of the kind (cash and check by their tests, cards by
    // paymentTypeForMethod); else a new, unsaved "None" method of type "Cash", "Check" or "CREDIT_CARD".
    static std::shared_ptr<ZKPPaymentMethod> paymentMethodForType(std::int64_t kind);
    // Both texts present and not empty and equal ignoring case.
    static bool isStringEqualToString(const OptionalString& a, const OptionalString& b);

    // The built-in names shown from the "UTM" table (compared ignoring case); any other name unchanged.
    OptionalString localizedNameForEntityName(const OptionalString& name) const override;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString paymentType_;
};
