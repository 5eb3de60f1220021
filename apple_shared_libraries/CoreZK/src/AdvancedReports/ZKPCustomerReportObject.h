#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPPayeeThinObject.h"
#include "base/Decimal.h"

namespace base {
class Date;
}

// One customer row of a customer list, read lazily from a list table of the calculation.
class ZKPCustomerReportObject : public ZKPCustomerHierarchyObject, public ZKPPayeeThinObject {
public:
    std::string className() const override { return "ZKPCustomerReportObject"; }

    const std::string& companyName() const { return companyName_; }
    void setCompanyName(std::string name) { companyName_ = std::move(name); }
    const base::Decimal& openBalance() const { return openBalance_; }
    void setOpenBalance(base::Decimal balance) { openBalance_ = std::move(balance); }
    const base::Decimal& openBalanceWithJobs() const { return openBalanceWithJobs_; }
    void setOpenBalanceWithJobs(base::Decimal balance) { openBalanceWithJobs_ = std::move(balance); }
    // Not filled by the report's statements.
    const std::string& businessPhone() const { return businessPhone_; }
    void setBusinessPhone(std::string phone) { businessPhone_ = std::move(phone); }
    const std::string& mobilePhone() const { return mobilePhone_; }
    void setMobilePhone(std::string phone) { mobilePhone_ = std::move(phone); }
    bool hasEmailAddress() const { return hasEmailAddress_; }
    void setHasEmailAddress(bool has) { hasEmailAddress_ = has; }
    // Days since the earliest due date of the open invoices (negative while it is ahead; 0 without one).
    std::int64_t daysOverdue() const { return daysOverdue_; }
    void setDaysOverdue(std::int64_t days) { daysOverdue_ = days; }
    bool hasInvoice() const { return hasInvoice_; }
    void setHasInvoice(bool has) { hasInvoice_ = has; }
    // The top-level customer above this one; null for a top-level customer.
    const std::shared_ptr<ZKPCustomerHierarchyObject>& rootParentCustomer() const { return rootParentCustomer_; }
    void setRootParentCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> root) {
        rootParentCustomer_ = std::move(root);
    }

    // ---- ZKPPayeeThinObject: contactId, name and companyName.
    std::optional<std::string> payeeId() const override { return contactId(); }
    std::optional<std::string> payeeName() const override { return name(); }
    std::optional<std::string> payeeCompanyName() const override { return companyName_; }

    // businessPhone when set, else mobilePhone.
    const std::string& phoneNumber() const { return businessPhone_.empty() ? mobilePhone_ : businessPhone_; }
    void copyValuesFromHierarchyObject(const ZKPCustomerHierarchyObject& object);
    // The same object, or one of this row's class (or a subclass) with the same present contactId.
    bool isEqual(const base::Object& other) const override;
    // Of contactId, so that equal rows hash alike.
    std::size_t hash() const override;

    // By column position: column 7 (level) lands in depth, the unnamed column 9 in hasInvoice.
    std::vector<std::string> fieldNames() const override;
    std::optional<std::string> objectIdKeyPath() const override { return "contactId"; }
    std::string queryStringForRowFromTable(std::string_view table) const override;
    // Read from tables only: "".
    std::optional<std::string> queryStringForRowFromGroupedArray() const override { return std::string(); }

    // The current day at 12:00 UTC in seconds since 1970, as decimal text.
    static std::string todayText();
    static std::string todayText(base::Date now);

    static const base::Class& runtimeClass;

protected:
    // The property and the list-table column a row class adds; none here.
    virtual std::optional<std::string> extraFieldName() const { return std::nullopt; }
    virtual std::string extraColumn(std::string_view table) const;

private:
    std::string companyName_;
    base::Decimal openBalance_;
    base::Decimal openBalanceWithJobs_;
    std::string businessPhone_;
    std::string mobilePhone_;
    bool hasEmailAddress_ = false;
    std::int64_t daysOverdue_ = 0;
    bool hasInvoice_ = false;
    std::shared_ptr<ZKPCustomerHierarchyObject> rootParentCustomer_;
};
