#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPEntityBaseProtocol.h"

class ZKPTransaction;

// Keys of a linked ledger transaction in the bank-feed service's JSON.
inline constexpr std::string_view ZKP_NG_DTX_ZKW_TXN_ID = "zkwTxnId";
inline constexpr std::string_view ZKP_NG_DTX_TXN_TYPE_ID = "txnTypeId";
inline constexpr std::string_view ZKP_NG_DTX_TXN_FDM_NAME = "txnFdmName";
inline constexpr std::string_view ZKP_NG_DTX_NAME_ID = "nameId";
inline constexpr std::string_view ZKP_NG_DTX_NAME_TYPE_FDM_NAME = "nameTypeFdmName";
inline constexpr std::string_view ZKP_NG_DTX_TXN_DATE = "txnDate";
inline constexpr std::string_view ZKP_NG_DTX_AMOUNT = "amount";
inline constexpr std::string_view ZKP_NG_DTX_OPEN_BALANCE = "openBalance";
inline constexpr std::string_view ZKP_NG_DTX_REFERENCE_NUMBER = "refNum";
inline constexpr std::string_view ZKP_NG_DTX_ZKW_TXN_SEQ_ID = "zkwTxnSeqId";
inline constexpr std::string_view ZKP_NG_DTX_EDIT_SEQUENCE = "editSequence";

// The prime the reference folds the hashes of its identity fields with.
inline constexpr std::uint64_t kZKP_BASIC_HASH_PRIME = 31;

// A light reference to a transaction of the company's books as the bank-feed service describes it (a
// suggested or made match, or what accepting a bank transaction did): its id, numeric type and type name,
// payee, day, amount, open balance, reference and sequence numbers and sync token. The transaction itself
// is read from the local cache on demand.
//
// Two references are equal when they are the same object, or when both have an id and the ids, types and
// sequence numbers are equal; the hash agrees.
class ZKPDTXLinkedTransactionRef : public base::Object, public base::Copying, public ZKPEntityBaseProtocol {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;

    ZKPDTXLinkedTransactionRef() = default;

    const OptionalString& entityId() const override { return entityId_; }
    void setEntityId(OptionalString v) override { entityId_ = std::move(v); }
    std::int64_t transactionType() const { return transactionType_; }
    void setTransactionType(std::int64_t v) { transactionType_ = v; }
    const OptionalString& transactionFDMName() const { return transactionFDMName_; }
    void setTransactionFDMName(OptionalString v) { transactionFDMName_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& namedEntity() const { return namedEntity_; }
    void setNamedEntity(std::shared_ptr<ZKPContact> v) { namedEntity_ = std::move(v); }
    const OptionalString& namedEntityFDMName() const { return namedEntityFDMName_; }
    void setNamedEntityFDMName(OptionalString v) { namedEntityFDMName_ = std::move(v); }
    const OptionalString& namedEntityId() const { return namedEntityId_; }
    void setNamedEntityId(OptionalString v) { namedEntityId_ = std::move(v); }
    // A held day (12:00 UTC).
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    const OptionalDecimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(OptionalDecimal v) { totalAmount_ = std::move(v); }
    const OptionalDecimal& openBalance() const { return openBalance_; }
    void setOpenBalance(OptionalDecimal v) { openBalance_ = std::move(v); }
    const OptionalString& refNumber() const { return refNumber_; }
    void setRefNumber(OptionalString v) { refNumber_ = std::move(v); }
    std::uint64_t sequenceNumber() const { return sequenceNumber_; }
    void setSequenceNumber(std::uint64_t v) { sequenceNumber_ = v; }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }

    // The eleven keys in order: texts only as texts; the type and sequence number as integer values (0 when
    // missing); the payee resolved when "nameId" comes with "nameTypeFdmName" (logged when it comes
    // without); the day from the text before "T"; the amounts from JSON numbers only, rounded to 7 places,
    // a missing open balance taking the amount.
    void entityFromNextGenMap(const base::Dictionary& map) override;
    // With an id or a type name: the payee from the cache (possibly none), then both stored; with neither
    // nothing changes.
    void updateNamedEntityWithId(const OptionalString& entityId, const OptionalString& fdmName);
    // The full transaction through the transaction type map, for an id and a type above 0; otherwise (after
    // a warning) and when nothing is found, an error line and none. The type map's error passes through.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError>
    readTransactionFromLocalDBWithError() const;

    // Every field, the payee a copy of its own.
    std::shared_ptr<base::Object> copy() const override;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    OptionalString entityId_;
    std::int64_t transactionType_ = 0;
    OptionalString transactionFDMName_;
    std::shared_ptr<ZKPContact> namedEntity_;
    OptionalString namedEntityFDMName_;
    OptionalString namedEntityId_;
    std::optional<base::Date> txnDate_;
    OptionalDecimal totalAmount_;
    OptionalDecimal openBalance_;
    OptionalString refNumber_;
    std::uint64_t sequenceNumber_ = 0;
    OptionalString syncToken_;
};
