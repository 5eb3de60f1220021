/*
 * Stores which transactions a bill payment pays and rebuilds those lines on reading. Writing takes
 * the service's dictionary and inserts one row per linked line. Reading collects the rows as
 * infos, looks up the bill behind each "Bill" line through ZKPBillDA, sorts by due date and hands
 * the list to the payment. The lookup has to come before the sort, because the due dates are the
 * bills'; hollow bills are filled in after it and so do not affect the order.
 */
#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPBillPaymentInfo.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "utilities/ZKPLogger.h"

namespace {

base::SharedSlot<ZKPBillPaymentLineItemDA>& slot() {
    // Created on first use and never deleted, so the slot does not depend on the order of static
    // initialisation and stays usable while the program exits.
    static auto* shared = new base::SharedSlot<ZKPBillPaymentLineItemDA>();
    return *shared;
}

constexpr std::string_view kTable = "bill_payment_lineitemtable_v3";
constexpr std::string_view kBill = "Bill";

const base::Array* arrayAt(const base::Dictionary& dictionary, std::string_view key) {
    const auto* found = dictionary.find(key);
    // A missing key and a value that is not an array both give null, so callers need one test.
    return found ? found->asArray() : nullptr;
}

// Lines with a paid transaction first, by its due date (a transaction without one after those with one);
// the order among equals, and among the lines without a transaction, stays the query's.
bool paidEarlier(const ZKPBillPaymentLineItemDA::InfoPtr& a, const ZKPBillPaymentLineItemDA::InfoPtr& b) {
    const auto& first = a->transaction();
    const auto& second = b->transaction();
    // Two lines without a transaction give false both ways and so count as equal, as the sort
    // requires.
    if (!first || !second) return first && !second;
    const auto& due1 = first->dueDate();
    const auto& due2 = second->dueDate();
    // For example, lines due 5 May, undated, without a transaction and due 3 May come out as 3
    // May, 5 May, undated, without a transaction.
    if (!due1 || !due2) return due1 && !due2;
    return *due1 < *due2;
}

const auto registration = [] {
    base::ClassBuilder<ZKPBillPaymentLineItemDA, ZKPTransactionLineItemDA>::lazy("ZKPBillPaymentLineItemDA",
                                                                                 [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPBillPaymentLineItemDA> ZKPBillPaymentLineItemDA::accessor() {
    // An empty slot falls through to the registered accessor.
    if (auto installed = slot().get()) return installed;
    return ZKPDataAccessor::accessor<ZKPBillPaymentLineItemDA>();
}

void ZKPBillPaymentLineItemDA::setAccessor(std::shared_ptr<ZKPBillPaymentLineItemDA> accessor) {
    slot().set(std::move(accessor));
}

void ZKPBillPaymentLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTransactionLineItem::runtimeClass;
    // addLineItemsForTransaction passes its four values to updateRow in this same order; change
    // both together.
    metaData.fieldNames = {"transactionId", "lineTxnType", "lineTxnId", "amount"};
    metaData.tableName = std::string(kTable);
}

bool ZKPBillPaymentLineItemDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const base::Value paymentId = bindValue(entity, "Id");
    const auto* idText = paymentId.asString();
    // Null and empty text are refused because the rows could not be found again by payment. An id
    // that is not text is checked for null alone.
    if (paymentId.isNull() || (idText && idText->empty())) return false;
    const auto* lines = arrayAt(entity, "Line");
    // A payment without lines is a success that writes nothing.
    if (!lines) return true;
    for (const auto& value : *lines) {
        const auto* line = value.asDictionary();
        const auto* linked = line ? arrayAt(*line, "LinkedTxn") : nullptr;
        // This also skips elements that are not dictionaries, so *line below is reached with a
        // real one.
        if (!linked || linked->empty()) continue;
        const auto* first = linked->front().asDictionary();
        const base::Dictionary none;
        // Only the first linked entry counts: a line linked to two transactions still gives one
        // row. If that entry is not a dictionary, the type and id are looked up in an empty one.
        const base::Dictionary& txn = first ? *first : none;
        if (!updateRow({paymentId, bindValue(txn, "TxnType"), bindValue(txn, "TxnId"), bindValue(*line, "Amount")}))
            return false;
    }
    return true;
}

ZKPBillPaymentLineItemDA::InfoPtr ZKPBillPaymentLineItemDA::paymentInfoFromResult(const sql::ResultSet& rs) {
    auto info = std::make_shared<ZKPBillPaymentInfo>();
    info->setPaymentId(rs.stringForColumn("transactionId"));
    info->setTxnType(rs.stringForColumn("lineTxnType"));
    info->setTxnId(rs.stringForColumn("lineTxnId"));
    info->setAmount(decimalNumberForColumn(rs, "amount"));
    return info;
}

void ZKPBillPaymentLineItemDA::readDependentsForInfo(const InfoPtr& info, std::shared_ptr<ZKPError>* error) {
    if (!info) return;
    // A line of another type, or with none, is not looked up and keeps the transaction it had, if
    // it had one.
    if (info->txnType() == kBill) {
        std::shared_ptr<ZKPBill> bill;
        if (auto bills = ZKPBillDA::accessor())
            if (auto found = bills->getSummaryById(info->txnId()); found) bill = std::dynamic_pointer_cast<ZKPBill>(*found);
        // A failed lookup or an entity that is not a bill stores null here, which leads to the
        // warning below.
        info->setTransaction(std::move(bill));
    }
    if (info->transaction()) return;
    if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    ZKP_LOG_WARNING(std::string("Payments with missing bills found"));
}

bool ZKPBillPaymentLineItemDA::readLineItemsForPayment(const std::shared_ptr<ZKPBillPayment>& payment,
                                                       std::shared_ptr<ZKPError>* error) {
    if (!payment) return true;
    const auto& id = payment->internalId();
    std::vector<InfoPtr> infos;
    auto resultSet = executeQuery(base::format("SELECT %@ FROM %@ WHERE transactionId=?", getSummaryFields(), std::string(kTable)),
                                  {id ? base::Value(*id) : base::Value()});
    if (resultSet) {
        while (resultSet->next()) infos.push_back(paymentInfoFromResult(*resultSet));
        resultSet->close();
    }
    // No slot is passed on: whether a missing bill counts as an error depends on the informant and
    // is decided after the sort.
    for (const auto& info : infos) readDependentsForInfo(info, nullptr);

    // The copy is sorted while infos keeps the query's order; both point to the same info objects,
    // so a bill set further down does not move a line.
    std::vector<InfoPtr> sorted = infos;
    std::stable_sort(sorted.begin(), sorted.end(), paidEarlier);
    ZKPPaymentTransaction::PaymentInfoList lines(sorted.begin(), sorted.end());
    payment->setTxnLineItems(lines);

    const auto informant = ZKPEnablingInformant::configured();
    bool billMissing = false;
    for (const auto& info : infos) {
        const auto& type = info->txnType();
        // Without a type, without an informant, or with the type not enabled, the line stays as it
        // is and raises no error.
        if (!type || !informant || !informant->isLinkedTxnEntityEnabled(*type)) continue;
        if (info->transaction() || *type != kBill) continue;
        info->setTransaction(ZKPEntityBase::hollowInstanceWithId<ZKPBill>(info->txnId()));
        billMissing = true;
    }
    // Several missing bills give one error; with none missing the slot is left unchanged.
    if (billMissing && error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return true;
}

bool ZKPBillPaymentLineItemDA::hasNonBillLineItems(const ZKPBillPayment& payment) {
    const auto& id = payment.internalId();
    // Without a usable id the answer is false and no query runs.
    if (!id || isBlank(*id)) return false;
    // Rows of types Bill, Bill and VendorCredit count 1, so the answer is true. A row whose type
    // is null is not counted, because <> against null is not true in SQL.
    return ZKPDBManager::sharedInstance()->intForSQLQuery(
               base::format("SELECT COUNT(*) FROM %@ WHERE lineTxnType <> 'Bill' AND transactionId = ?", std::string(kTable)),
               {base::Value(*id)}) > 0;
}
