#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "model/accounting/ZKPEntityBaseProtocol.h"
#include "model/accounting/ZKPValidation.h"

class ZKPAccount;
class ZKPClass;
class ZKPContact;
class ZKPDepartment;

// One split line of a downloaded bank transaction: the amount (a magnitude; the direction is the
// transaction's), the account it books to, its payee, class, location and day.
class ZKPDTXTransactionLineItem : public base::Object, public base::Copying, public ZKPEntityBaseProtocol {
public:
    // A placeholder line: amount zero, every other field none.
    static std::shared_ptr<ZKPDTXTransactionLineItem> emptyLineItem();

    const std::optional<std::string>& entityId() const override { return entityId_; }
    void setEntityId(std::optional<std::string> v) override { entityId_ = std::move(v); }
    const std::optional<base::Decimal>& amount() const { return amount_; }
    void setAmount(std::optional<base::Decimal> v) { amount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& category() const { return category_; }
    void setCategory(std::shared_ptr<ZKPAccount> v) { category_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& payee() const { return payee_; }
    void setPayee(std::shared_ptr<ZKPContact> v) { payee_ = std::move(v); }
    const std::shared_ptr<ZKPClass>& lineitemClass() const { return lineitemClass_; }
    void setLineitemClass(std::shared_ptr<ZKPClass> v) { lineitemClass_ = std::move(v); }
    const std::shared_ptr<ZKPDepartment>& location() const { return location_; }
    void setLocation(std::shared_ptr<ZKPDepartment> v) { location_ = std::move(v); }
    // A held day (12:00 UTC).
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }

    // "categoryId", "amount" (a JSON number, 7 places), "klassId", "departmentId" and "nameId" with
    // "nameTypeFdmName"; the entities come from the local cache, an unknown id leaving none.
    void entityFromNextGenMap(const base::Dictionary& map) override;

    // Money in: a category with an internal id (1185), and for a receivable category a customer payee with
    // an internal id (10000).
    [[nodiscard]] ZKPValidationResult validate() const;
    // Money out: the category check alone.
    [[nodiscard]] ZKPValidationResult validateAsMoneyOut() const { return validateCategory(); }
    // A category with an internal id, else 1185.
    [[nodiscard]] ZKPValidationResult validateCategory() const;
    // The company's preference for tracking purchases by customer.
    virtual bool isPurchaseTrackingByCustomerEnabled() const;

    // A plain line sharing the same amount and entities; the id is not carried.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> entityId_;
    std::optional<base::Decimal> amount_;
    std::shared_ptr<ZKPAccount> category_;
    std::shared_ptr<ZKPContact> payee_;
    std::shared_ptr<ZKPClass> lineitemClass_;
    std::shared_ptr<ZKPDepartment> location_;
    std::optional<base::Date> txnDate_;
};
