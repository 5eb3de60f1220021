/*
 * Extends the company name row with a balance and contact details, each optional so that a missing
 * value stays distinct from zero or an empty text.
 */
#pragma once

#include <optional>

#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"
#include "base/Decimal.h"

// A vendor row with the open balance, one e-mail address and one business phone number.
class ZKPVendorWithEmailPhoneBalance : public ZKPVendorWithCompanyNameObject {
public:
    std::string className() const override { return "ZKPVendorWithEmailPhoneBalance"; }

    const std::optional<base::Decimal>& openBalance() const { return openBalance_; }
    void setOpenBalance(std::optional<base::Decimal> balance) { openBalance_ = std::move(balance); }
    const std::optional<std::string>& emailAddress() const { return emailAddress_; }
    void setEmailAddress(std::optional<std::string> address) { emailAddress_ = std::move(address); }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::optional<std::string> number) { phoneNumber_ = std::move(number); }

    // "contactId", "name", "companyName", "openBalance", "emailAddress", "phoneNumber".
    static std::vector<std::string> fieldNames() {
        // The first three names repeat the parent's in the same order. The reader in
        // ZKPVendorsReport.cpp relies on such an order in its statement: it fills columns 0 to 2
        // with the code shared with the parent class, then 3 to 5 itself.
        return {"contactId", "name", "companyName", "openBalance", "emailAddress", "phoneNumber"};
    }

    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    bool isOfMyKind(const base::Object& other) const override;

private:
    // None prints as "(null)" in the description, while a zero balance prints as a number.
    std::optional<base::Decimal> openBalance_;
    std::optional<std::string> emailAddress_;
    std::optional<std::string> phoneNumber_;
};
