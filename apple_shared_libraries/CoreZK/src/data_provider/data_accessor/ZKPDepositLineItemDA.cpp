/*
 * Stores and loads the lines of deposits. On a write, addLineItemsForTransaction splits the
 * entity's elements: plain ones go through updateLineItem into rows, linked ones are collected and
 * handed to the link accessor at the end. On a read, rows become ZKPDepositLineItem objects
 * through the column positions held in the index fields, then readDependentsForLineItem replaces
 * their hollow references. readEntitiesIntoMemCache fills the memory cache in bulk; a read for one
 * deposit uses it when it can and otherwise queries without storing the result.
 */
#include "data_provider/data_accessor/ZKPDepositLineItemDA.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPDepositLineItem.h"
#include "model/accounting/ZKPPaymentMethod.h"

namespace {

constexpr std::string_view kTable = "deposit_lineitemtable_v3";

const std::vector<std::string>& columns() {
    // This order is a contract: updateLineItem lists its ten values in the same sequence, so a
    // column added or moved here must be matched there.
    static const std::vector<std::string> names = {
        "transactionId",    "lineNumber", "description", "amount",        "receivedFrom",
        "receivedFromType", "classId",    "accountId",   "paymentMethod", "referenceNumber"};
    return names;
}

const base::Dictionary& emptyDictionary() {
    // Static, so the reference that dictionaryAt hands out for a missing key stays valid after the
    // call.
    static const base::Dictionary empty;
    return empty;
}

const base::Dictionary& dictionaryAt(const base::Dictionary& d, std::string_view key) {
    // A missing key and a value that is not a dictionary both give the empty dictionary, so
    // lookups chain without null checks: a line with no DepositLineDetail also yields an empty
    // Entity.
    const auto* found = d.find(key);
    const auto* inner = found ? found->asDictionary() : nullptr;
    return inner ? *inner : emptyDictionary();
}

// The party type as stored: one of the three known words in its own spelling when it matches one ignoring
// case, otherwise as sent.
base::Value receivedFromType(const base::Dictionary& entityRef) {
    const auto* found = entityRef.find("type");
    const auto* text = found ? found->asString() : nullptr;
    // No type gives a null value, and a type that is not text passes through unchanged. Text is
    // compared below: "vendor" is stored as "Vendor", while "Partner" stays as it is.
    if (!text) return found ? *found : base::Value();
    for (std::string_view known : std::array<std::string_view, 3>{"Customer", "Vendor", "Employee"})
        if (base::asciiEqualsIgnoringCase(*text, known)) return base::Value(std::string(known));
    return base::Value(*text);
}

// The first entry of the element's "LinkedTxn"; null when it has none.
const base::Value* firstLink(const base::Dictionary& element) {
    const auto* found = element.find("LinkedTxn");
    const auto* links = found ? found->asArray() : nullptr;
    return links && !links->empty() ? &links->front() : nullptr;
}

const auto registration = [] {
    base::ClassBuilder<ZKPDepositLineItemDA, ZKPTransactionLineItemDA>::lazy("ZKPDepositLineItemDA",
                                                                             [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPDepositLineItemDA> ZKPDepositLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPDepositLineItemDA>();
}

const base::Class& ZKPDepositLineItemDA::lineItemClass() const { return ZKPDepositLineItem::runtimeClass; }

void ZKPDepositLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &lineItemClass();
    metaData.tableName = std::string(kTable);
    metaData.fieldNames = columns();
}

ZKPDataAccessor::ColumnSlots ZKPDepositLineItemDA::columnSlots() {
    // Pairs each slot name, a column name followed by Index, with the address of the field that
    // holds its position. The fields start at 0, so the positions have to be filled in before
    // readDepositLineItem runs, or every getter would read the first column.
    return {{"transactionIdIndex", &transactionIdIndex},
            {"lineNumberIndex", &lineNumberIndex},
            {"descriptionIndex", &descriptionIndex},
            {"amountIndex", &amountIndex},
            {"receivedFromIndex", &receivedFromIndex},
            {"receivedFromTypeIndex", &receivedFromTypeIndex},
            {"classIdIndex", &classIdIndex},
            {"accountIdIndex", &accountIdIndex},
            {"paymentMethodIndex", &paymentMethodIndex},
            {"referenceNumberIndex", &referenceNumberIndex}};
}

const std::shared_ptr<ZKPAccountDA>& ZKPDepositLineItemDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPClassDA>& ZKPDepositLineItemDA::classDA() {
    if (!classDA_) classDA_ = ZKPDataAccessor::accessor<ZKPClassDA>();
    return classDA_;
}
const std::shared_ptr<ZKPPaymentMethodDA>& ZKPDepositLineItemDA::paymentMethodDA() {
    if (!paymentMethodDA_) paymentMethodDA_ = ZKPDataAccessor::accessor<ZKPPaymentMethodDA>();
    return paymentMethodDA_;
}
const std::shared_ptr<ZKPTransactionLinkDA>& ZKPDepositLineItemDA::txnLinkDA() {
    if (!txnLinkDA_) txnLinkDA_ = ZKPTransactionLinkDA::accessor();
    return txnLinkDA_;
}

ZKPTransactionLineItemDA::LinePtr ZKPDepositLineItemDA::lineItemFromResult(const sql::ResultSet& rs) {
    auto line = std::make_shared<ZKPDepositLineItem>();
    readDepositLineItem(*line, rs);
    return line;
}

void ZKPDepositLineItemDA::readDepositLineItem(ZKPDepositLineItem& line, const sql::ResultSet& rs) {
    line.setTxnId(rs.stringForColumnIndex(transactionIdIndex));
    line.setLineNumber(rs.longLongIntForColumnIndex(lineNumberIndex));
    line.setDescriptionText(rs.stringForColumnIndex(descriptionIndex));
    line.setRawAmount(decimalNumberForColumnIndex(rs, amountIndex));
    // A row with a null receivedFrom leaves both party and type unset, even if it stores a type.
    if (!rs.columnIsNull(receivedFromIndex)) {
        line.setReceivedFromContact(
            ZKPEntityBase::hollowInstanceWithId<ZKPContact>(rs.stringForColumnIndex(receivedFromIndex)));
        line.setReceivedFromType(rs.stringForColumnIndex(receivedFromTypeIndex));
    }
    line.setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumnIndex(classIdIndex)));
    line.setAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(accountIdIndex)));
    line.setPaymentMethod(
        ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(rs.stringForColumnIndex(paymentMethodIndex)));
    line.setReferenceNumber(rs.stringForColumnIndex(referenceNumberIndex));
}

void ZKPDepositLineItemDA::readDependentsForLineItem(const LinePtr& base) {
    auto line = std::dynamic_pointer_cast<ZKPDepositLineItem>(base);
    if (!line) return;
    // The lookup takes the type as well as the id, so both must already have been read from the
    // row. With no provider the contact becomes null.
    if (const auto& contact = line->receivedFromContact()) {
        auto provider = ZKPFinancialDataProvider::sharedInstance();
        line->setReceivedFromContact(provider ? provider->getContactDetailById(contact->internalId(),
                                                                               line->receivedFromType())
                                              : nullptr);
    }
    line->setCategory(summaryOfHeld(classDA().get(), line->category()));
    line->setAccount(summaryOfHeld(accountDA().get(), line->account()));
    line->setPaymentMethod(summaryOfHeld(paymentMethodDA().get(), line->paymentMethod()));
}

bool ZKPDepositLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction) {
    if (auto deposit = std::dynamic_pointer_cast<ZKPDeposit>(transaction))
        return readLineItemsForTransaction(deposit, nullptr);
    return ZKPTransactionLineItemDA::readLineItemsForTransaction(transaction);
}

bool ZKPDepositLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPDeposit>& deposit,
                                                       std::shared_ptr<ZKPError>*) {
    if (!deposit) return true;
    std::vector<LinePtr> lines;
    if (auto cached = std::dynamic_pointer_cast<LineArray>(memCache().getObject(deposit->internalId()))) {
        // This copies the pointers, not the lines, so setTransaction below also changes the line
        // objects the cache holds.
        lines = cached->lines;
    } else {
        // A missing id is bound as null, and in SQL an equality test with NULL matches no row, so
        // the deposit ends with an empty list.
        const auto& id = deposit->internalId();
        auto rs = executeQuery(
            base::format("SELECT * FROM %@ WHERE transactionId = ? ORDER BY lineNumber", queryMetaData_.tableName),
            {id ? base::Value(*id) : base::Value()});
        if (rs) {
            while (rs->next())
                if (auto line = lineItemFromResult(*rs)) lines.push_back(std::move(line));
            rs->close();
        }
        // Done after the result set is closed, so lookups that run queries of their own do not
        // overlap with this one.
        for (const auto& line : lines) readDependentsForLineItem(line);
    }
    for (const auto& line : lines)
        if (auto owned = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)) owned->setTransaction(deposit);
    deposit->setLineItems(std::move(lines));
    return true;
}

void ZKPDepositLineItemDA::readEntitiesIntoMemCache() {
    // Without this, the lookup below would find the old arrays and append each line a second time.
    memCache().removeAllEntities();
    std::vector<LinePtr> lines;
    auto rs = executeQuery(
        base::format("SELECT * FROM %@ ORDER BY transactionId, lineNumber", queryMetaData_.tableName));
    if (rs) {
        while (rs->next())
            if (auto line = lineItemFromResult(*rs)) lines.push_back(std::move(line));
        rs->close();
    }
    std::shared_ptr<LineArray> array;
    for (const auto& line : lines) {
        readDependentsForLineItem(line);
        const auto& txnId = line->txnId();
        if (!txnId) continue;
        // The sort keeps one deposit's lines together, so the current array is reused until the id
        // changes. Rows (7,1), (7,2), (9,1) give an array of two under 7 and an array of one under
        // 9. front() is valid because a line is pushed in the same pass that creates an array.
        if (!array || array->lines.front()->txnId() != txnId) {
            array = std::dynamic_pointer_cast<LineArray>(memCache().getObject(txnId));
            if (!array) {
                array = std::make_shared<LineArray>();
                array->lines.reserve(5);
                // Stored while still empty; the cache shares the pointer, so lines pushed
                // afterwards show up in it. The cache has a size limit and may drop an array, in
                // which case readLineItemsForTransaction queries the table for that deposit.
                memCache().addObject(array, *txnId);
            }
        }
        array->lines.push_back(line);
    }
}

bool ZKPDepositLineItemDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const auto* found = entity.find("Line");
    const auto* elements = found ? found->asArray() : nullptr;
    base::Array links;
    std::int64_t position = 0;
    if (elements) {
        for (const auto& element : *elements) {
            // Counted before the element is examined, so links and empty elements use up numbers
            // too: amount, link, amount gives rows 1 and 3 and one link.
            ++position;
            const auto* d = element.asDictionary();
            if (const auto* link = d ? firstLink(*d) : nullptr) {
                links.push_back(*link);
                continue;
            }
            if (!updateLineItem(element, position, entity)) return false;
        }
    }
    const auto& linkDA = txnLinkDA();
    // Reached even with no links or no Line at all, passing an empty array, so that links the
    // deposit no longer has can be cleared. A missing link accessor makes the whole write answer
    // false.
    return linkDA && linkDA->updateLinks(base::Value(std::move(links)), bindValue(entity, "Id"), "Deposit");
}

bool ZKPDepositLineItemDA::updateLineItem(const base::Value& line, std::int64_t lineNumber,
                                          const base::Dictionary& transaction) {
    const auto* l = line.asDictionary();
    if (!l || l->empty()) return true;  // nil, the null object or an empty line: nothing to write
    const base::Dictionary& detail = dictionaryAt(*l, "DepositLineDetail");
    const base::Dictionary& party = dictionaryAt(detail, "Entity");
    // Same order as columns(): the fifth value, the party's value, lands in receivedFrom, and the
    // tenth, CheckNum, in referenceNumber.
    std::vector<base::Value> values{bindValue(transaction, "Id"),
                                    base::Value(lineNumber),
                                    bindValue(*l, "Description"),
                                    bindValue(*l, "Amount"),
                                    bindValue(party, "value"),
                                    receivedFromType(party),
                                    bindRefValue(detail, "ClassRef"),
                                    bindRefValue(detail, "AccountRef"),
                                    bindRefValue(detail, "PaymentMethodRef"),
                                    bindValue(detail, "CheckNum")};
    return updateRow(std::move(values));
}
