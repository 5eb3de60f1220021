#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPParentChainGuard.h"

inline constexpr std::string_view ZKP_V3_IS_JOB = "Job";
inline constexpr std::string_view ZKP_V3_BILL_WITH_PARENT = "BillWithParent";
inline constexpr std::string_view ZKP_V3_LEVEL = "Level";

class ZKPJob;
// Exactly a job (not a subclass).
inline bool zkpIsExactlyJob(const ZKPCustomer* customer);
// Exactly a customer (not a job).
inline bool zkpIsExactlyCustomer(const ZKPCustomer* customer);
// The customer as a job (exactly one or a subclass); null when it is none.
inline const ZKPJob* zkpAsJob(const ZKPCustomer* customer);

// A customer placed below another customer or job. Its ancestors are reached through parent(); the chain
// ends at the first ancestor that is not exactly a ZKPJob (the top customer). A chain that returns to an
// ancestor met before (cached data) ends there as if the parent were missing, with one error line.
class ZKPJob : public ZKPCustomer {
public:
    ZKPJob();
    // Copies only (a move would leave the parent's link behind).
    ZKPJob(const ZKPJob&) = default;
    ZKPJob& operator=(const ZKPJob&) = default;

    std::shared_ptr<ZKPCustomer> parent() const override { return parent_; }
    void setParent(std::shared_ptr<ZKPCustomer> parent) override { holdParent(std::move(parent)); }
    const std::shared_ptr<ZKPJobRef>& parentCustomer() const { return parentCustomer_; }
    void setParentCustomer(std::shared_ptr<ZKPJobRef> v) { parentCustomer_ = std::move(v); }
    bool billWithParent() const { return billWithParent_; }
    void setBillWithParent(bool v) { billWithParent_ = v; }

    // The held reference; without one, in V3 mode a new one with the name and id of rootLevelParent is
    // stored and answered (once: it is not rebuilt when the chain changes); in v2 mode none.
    const std::shared_ptr<ZKPCustomerRef>& topLevelCustomer() const;
    void setTopLevelCustomer(std::shared_ptr<ZKPCustomerRef> v) { holdTopLevelCustomer(std::move(v)); }
    // The held reference, read beside the name; null without one (none is made).
    const ZKPCustomerRef* heldTopLevelCustomer() const {
        return static_cast<const ZKPCustomerRef*>(linkedReference());
    }

    // Calls `visit` with each ancestor from the parent up, the top customer last; stops at a missing parent
    // or an ancestor met before. Answers the last ancestor visited when it is the top customer, else null.
    std::shared_ptr<ZKPCustomer> forEachAncestor(const std::function<void(const ZKPCustomer&)>& visit) const;
    // The same walk without reference counting: `visit` must not change the chain. Answers the top customer
    // as forEachAncestor does, as a plain pointer.
    template <class Visit>
    const ZKPCustomer* walkAncestors(Visit&& visit) const;

    // The walk of forEachAncestor one step at a time, without reference counting; the chain must not change
    // while it is walked.
    class AncestorCursor {
    public:
        explicit AncestorCursor(const ZKPJob& job) : guard_("parent walk"), next_(job.heldParent()) {
            (void)guard_.firstMeeting(&job);  // the start is met for the first time
        }
        // The next ancestor; null when the walk has ended.
        const ZKPCustomer* next() {
            const ZKPCustomer* current = next_;
            if (!current) return nullptr;
            next_ = nullptr;
            if (!guard_.firstMeeting(current)) return nullptr;
            if (zkpIsExactlyJob(current))
                next_ = static_cast<const ZKPJob*>(current)->heldParent();
            else
                top_ = current;
            return current;
        }
        // After the walk: the top customer when the walk ended there, else null.
        const ZKPCustomer* top() const { return top_; }

    private:
        ZKPParentChainGuard guard_;
        const ZKPCustomer* next_;
        const ZKPCustomer* top_ = nullptr;
    };
    // The top customer object; none when the chain breaks off before one.
    std::shared_ptr<ZKPCustomer> rootLevelParent() const;
    // 1 plus the number of ancestors that are jobs.
    std::uint64_t level() const override;
    bool canConvertToCustomer() const override { return true; }
    // A new customer, filled by copyPropertiesFrom with the job.
    std::shared_ptr<ZKPCustomer> convertToCustomer() const;
    // A new job (billed with its parent), filled by copyPropertiesFrom with the customer.
    static std::shared_ptr<ZKPJob> convertCustomerToJob(const ZKPCustomer& customer);
    // Fills the job's empty phones, e-mail, empty addresses, credit limit, tax and tax code from the parent;
    // takes a copy of the parent's terms when the job has none or "None" terms.
    void copyParentProperties(const ZKPCustomer& parent);

    // ---- Display forms (localized texts of the main bundle's default table)
    std::string displayNameWithTopLevelParent() const;
    std::string searchableCustomerName() const override;
    std::string searchableJobName() const override { return name().value_or(""); }
    // ZKPJob+Formatting.cpp
    std::string topLevelAndJobOnlyFormat() const;
    std::string jobOnlyFormat() const;
    OptionalString fullPathName() const override;
    OptionalString fullPathNameOfParent() const;

    // The customer body, then ParentRef.value, Job true and BillWithParent.
    void toV3Map(base::Dictionary& body) const override;
    // As a customer, then a parent is required (524).
    [[nodiscard]] ZKPValidationResult validateCustomer() const override;
    // The customer's copy, then (from a job) the parent, both references and billWithParent.
    void copyPropertiesFrom(const ZKPCustomer& source) override;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    void installComparator() override;

private:
    // The parent, also kept as the list entry's linked entry (beside the name) for the walks.
    void holdParent(std::shared_ptr<ZKPCustomer> parent) {
        parent_ = std::move(parent);
        setLinkedEntry(parent_.get());
    }
    const ZKPCustomer* heldParent() const { return static_cast<const ZKPCustomer*>(linkedEntry()); }
    // The top customer reference, also kept as the list entry's linked reference.
    void holdTopLevelCustomer(std::shared_ptr<ZKPCustomerRef> reference) const {
        topLevelCustomer_ = std::move(reference);
        setLinkedReference(topLevelCustomer_.get());
    }

    std::shared_ptr<ZKPCustomer> parent_;
    std::shared_ptr<ZKPJobRef> parentCustomer_;
    mutable std::shared_ptr<ZKPCustomerRef> topLevelCustomer_;
    bool billWithParent_ = true;
};

inline bool zkpIsExactlyJob(const ZKPCustomer* customer) {
    return customer && customer->exactClass() == ZKPCustomer::ExactClass::Job;
}
inline bool zkpIsExactlyCustomer(const ZKPCustomer* customer) {
    return customer && customer->exactClass() == ZKPCustomer::ExactClass::Customer;
}

inline const ZKPJob* zkpAsJob(const ZKPCustomer* customer) {
    // An exact job or customer, the usual cases, without the cast through the hierarchy.
    if (!customer) return nullptr;
    switch (customer->exactClass()) {
    case ZKPCustomer::ExactClass::Job: return static_cast<const ZKPJob*>(customer);
    case ZKPCustomer::ExactClass::Customer: return nullptr;
    default: return dynamic_cast<const ZKPJob*>(customer);
    }
}

template <class Visit>
const ZKPCustomer* ZKPJob::walkAncestors(Visit&& visit) const {
    AncestorCursor cursor(*this);
    while (const ZKPCustomer* ancestor = cursor.next()) visit(*ancestor);
    return cursor.top();
}
