/*
 * Reads one overdue transaction from its dictionary into typed fields, and archives and restores
 * them. One mutex guards the fields after construction: accessors, description and both coder
 * methods take it, so a reader on another thread sees each field whole. The two dates go through a
 * shared helper that tells a missing date from one of the wrong kind. Two separate accessor calls
 * are two lock periods, so an initWithCoder between them can make their results belong to
 * different states.
 */
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/services/VexoService.h"
#include "utilities/ZKPUtilities.h"

const base::Class& ActivityFeedV2OverdueTransactionDTO::runtimeClass =
    base::ClassBuilder<ActivityFeedV2OverdueTransactionDTO>::lazy("ActivityFeedV2OverdueTransactionDTO",
                                                                  [](auto&) {});

namespace {

// A missing date is none; text is read as RFC 3339; any other kind is logged and read as now.
std::optional<base::Date> transactionDate(const base::Dictionary& properties, std::string_view key) {
    const base::Value& value = properties.get(key);
    if (value.isNull()) return std::nullopt;
    // Text that is not RFC 3339 gives no date and no log entry, unlike a number or another kind,
    // which is reported below and becomes the current time.
    if (const auto* text = value.asString()) return parseRFC3339DateTime(*text);
    ZKP_LOG_WARNING(base::format("Exception occurred when determining transaction %@: %@", key,
                                 ZKPUtilities::shapeDescription(base::Value(properties))));
    // Tracking is optional; without a shared tracker the log entry above is the only report.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackException(base::format("%@ is not text", key), "ActivityFeedV2OverdueTransactionDTO",
                                "initWithProperties:");
    return base::Clock::now();
}

}  // namespace

// Takes no lock, since no other thread can hold the object yet. An absent "amount" gives a default
// decimal rather than a conversion of a missing value.
ActivityFeedV2OverdueTransactionDTO::ActivityFeedV2OverdueTransactionDTO(const base::Dictionary& properties)
    : txnType_(properties.get("txnType")),
      dueDate_(transactionDate(properties, "dueDate")),
      lastModified_(transactionDate(properties, "lastModified")),
      txnId_(properties.get("txnId").integerValue()),
      txnNumber_(properties.get("txnNumber")),
      name_(properties.get("name").stringValue()),
      nameId_(properties.get("nameId").integerValue()),
      amount_(properties.contains("amount") ? properties.get("amount").decimalValue() : base::Decimal()),
      properties_(properties) {}

std::string ActivityFeedV2OverdueTransactionDTO::description() const {
    std::lock_guard lock(mutex_);
    // Reads txnType_ directly because calling txnType() here would lock mutex_ a second time on
    // the same thread.
    return base::format("<ActivityFeedV2OverdueTransactionDTO %@ keys=%@>", txnType_.stringValue(),
                        ZKPUtilities::shapeDescription(base::Value(properties_)));
}

// The accessors return copies made while the lock is held; a reference would let the caller read
// the field after the lock is gone.
base::Value ActivityFeedV2OverdueTransactionDTO::txnType() const { std::lock_guard lock(mutex_); return txnType_; }
std::optional<base::Date> ActivityFeedV2OverdueTransactionDTO::dueDate() const { std::lock_guard lock(mutex_); return dueDate_; }
std::optional<base::Date> ActivityFeedV2OverdueTransactionDTO::lastModified() const {
    std::lock_guard lock(mutex_);
    return lastModified_;
}
std::int64_t ActivityFeedV2OverdueTransactionDTO::txnId() const { std::lock_guard lock(mutex_); return txnId_; }
base::Value ActivityFeedV2OverdueTransactionDTO::txnNumber() const { std::lock_guard lock(mutex_); return txnNumber_; }
std::string ActivityFeedV2OverdueTransactionDTO::name() const { std::lock_guard lock(mutex_); return name_; }
std::int64_t ActivityFeedV2OverdueTransactionDTO::nameId() const { std::lock_guard lock(mutex_); return nameId_; }
base::Decimal ActivityFeedV2OverdueTransactionDTO::amount() const { std::lock_guard lock(mutex_); return amount_; }
base::Dictionary ActivityFeedV2OverdueTransactionDTO::properties() const { std::lock_guard lock(mutex_); return properties_; }

void ActivityFeedV2OverdueTransactionDTO::encodeWithCoder(base::Coder& coder) const {
    // Held for the whole encoding so that the archive is one consistent state. Nothing called from
    // here may use this object's accessors, which take the same lock.
    std::lock_guard lock(mutex_);
    coder.encodeObject(txnType_, "txnType");
    // A missing date is stored as a null value, so the key is written either way.
    coder.encodeObject(dueDate_ ? base::Value(*dueDate_) : base::Value(), "dueDate");
    coder.encodeObject(lastModified_ ? base::Value(*lastModified_) : base::Value(), "lastModified");
    coder.encodeObject(base::Value(txnId_), "txnId");
    coder.encodeObject(txnNumber_, "txnNumber");
    coder.encodeObject(base::Value(name_), "name");
    coder.encodeObject(base::Value(nameId_), "nameId");
    coder.encodeObject(base::Value(amount_), "amount");
    coder.encodeObject(base::Value(properties_), "properties");
}

bool ActivityFeedV2OverdueTransactionDTO::initWithCoder(base::Coder& coder) {
    // Held across all assignments, so a single accessor call or an encoding waits until the whole
    // record has been replaced.
    std::lock_guard lock(mutex_);
    txnType_ = coder.decodeObjectForKey("txnType");
    dueDate_ = coder.decodeObjectForKey("dueDate").asDate();
    lastModified_ = coder.decodeObjectForKey("lastModified").asDate();
    txnId_ = coder.decodeObjectForKey("txnId").integerValue();
    txnNumber_ = coder.decodeObjectForKey("txnNumber");
    name_ = coder.decodeObjectForKey("name").stringValue();
    nameId_ = coder.decodeObjectForKey("nameId").integerValue();
    amount_ = coder.decodeObjectForKey("amount").decimalValue();
    const base::Value properties = coder.decodeObjectForKey("properties");
    // When the archive holds no dictionary here, the present properties_ stay as they are.
    if (const auto* dictionary = properties.asDictionary()) properties_ = *dictionary;
    return true;
}
