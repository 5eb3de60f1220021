/*
 * Declares a record that several threads may share, with a lock inside the object rather than at
 * its callers. Getters hand out values, not references, so a result stays usable after the record
 * is decoded anew or destroyed.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

// One overdue invoice or bill inside a v2 record's content. The amount is the exact decimal of the JSON
// text. Accessors are safe from any thread.
class ActivityFeedV2OverdueTransactionDTO : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;

    ActivityFeedV2OverdueTransactionDTO() = default;
    explicit ActivityFeedV2OverdueTransactionDTO(const base::Dictionary& properties);
    std::string className() const override { return "ActivityFeedV2OverdueTransactionDTO"; }
    std::string description() const override;

    base::Value txnType() const;
    std::optional<base::Date> dueDate() const;
    std::optional<base::Date> lastModified() const;
    std::int64_t txnId() const;
    base::Value txnNumber() const;
    std::string name() const;
    std::int64_t nameId() const;
    base::Decimal amount() const;
    // Copies the whole dictionary under the lock; keep the result when reading several keys.
    base::Dictionary properties() const;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    // Mutable so that the const accessors and encodeWithCoder can lock it.
    mutable base::Mutex mutex_;  // every field
    base::Value txnType_;
    // Empty when the member was missing or its text did not parse, so callers must check before
    // use.
    std::optional<base::Date> dueDate_;
    std::optional<base::Date> lastModified_;
    std::int64_t txnId_ = 0;
    base::Value txnNumber_;
    std::string name_;
    std::int64_t nameId_ = 0;
    base::Decimal amount_;
    base::Dictionary properties_;
};
