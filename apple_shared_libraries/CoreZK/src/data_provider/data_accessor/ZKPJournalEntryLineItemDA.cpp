#include "data_provider/data_accessor/ZKPJournalEntryLineItemDA.h"

#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPJournalEntryLineItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kTable = "journal_entry_lineitemtable_v3";
constexpr std::string_view kDetailKey = "JournalEntryLineDetail";

// The value at the key path, null when missing.
base::Value at(const base::Dictionary& dictionary, std::string_view keyPath) {
    auto found = jsonValueForKeyPath(dictionary, keyPath);
    return found ? std::move(*found) : base::Value();
}

const auto registration = [] {
    base::ClassBuilder<ZKPJournalEntryLineItemDA, ZKPTransactionLineItemDA>::lazy("ZKPJournalEntryLineItemDA",
                                                                                  [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPJournalEntryLineItemDA> ZKPJournalEntryLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPJournalEntryLineItemDA>();
}

void ZKPJournalEntryLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPJournalEntryLineItem::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.fieldNames = {"transactionId", "lineNumber",  "lineId",     "description",  "amount",
                           "detailType",    "accountRef",  "entityRef",  "entityType",   "postingType",
                           "classId",       "departmentId", "taxCodeId", "taxApplicableOn", "taxAmount"};
}

const std::shared_ptr<ZKPAccountDA>& ZKPJournalEntryLineItemDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPClassDA>& ZKPJournalEntryLineItemDA::classDA() {
    if (!classDA_) classDA_ = ZKPClassDA::accessor();
    return classDA_;
}
const std::shared_ptr<ZKPDepartmentDA>& ZKPJournalEntryLineItemDA::departmentDA() {
    if (!departmentDA_) departmentDA_ = ZKPDepartmentDA::accessor();
    return departmentDA_;
}
const std::shared_ptr<ZKPTaxCodeDA>& ZKPJournalEntryLineItemDA::taxCodeDA() {
    if (!taxCodeDA_) taxCodeDA_ = ZKPTaxCodeDA::accessor();
    return taxCodeDA_;
}

bool ZKPJournalEntryLineItemDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const auto* found = entity.find("Line");
    const auto* lines = found ? found->asArray() : nullptr;
    if (!lines) return true;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const auto* line = (*lines)[i].asDictionary();
        const auto* type = line ? line->find("DetailType") : nullptr;
        const auto* typeText = type ? type->asString() : nullptr;
        if (!typeText || *typeText != ZKPJournalEntryLineItem::kDetailType) continue;
        if (!updateLineItem((*lines)[i], static_cast<std::int32_t>(i + 1), entity)) return false;
    }
    return true;
}

bool ZKPJournalEntryLineItemDA::updateLineItem(const base::Value& line, std::int32_t lineNumber,
                                               const base::Dictionary& transaction) {
    const auto* l = line.asDictionary();
    if (!l) return true;  // nil or the null object: nothing to write
    const auto* found = l->find(kDetailKey);
    const base::Dictionary none;
    const base::Dictionary& detail = found && found->asDictionary() ? *found->asDictionary() : none;
    std::vector<base::Value> values{bindValue(transaction, "Id"),
                                    base::Value(static_cast<std::int64_t>(lineNumber)),
                                    bindValue(*l, "Id"),
                                    bindValue(*l, "Description"),
                                    bindValue(*l, "Amount"),
                                    bindValue(*l, "DetailType"),
                                    at(detail, "AccountRef.value"),
                                    at(detail, "Entity.EntityRef.value"),
                                    at(detail, "Entity.Type"),
                                    bindValue(detail, "PostingType"),
                                    at(detail, "ClassRef.value"),
                                    at(detail, "DepartmentRef.value"),
                                    at(detail, "TaxCodeRef.value"),
                                    bindValue(detail, "TaxApplicableOn"),
                                    bindValue(detail, "TaxAmount")};
    if (updateRow(std::move(values))) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(line)));
    return false;
}

ZKPTransactionLineItemDA::LinePtr ZKPJournalEntryLineItemDA::lineItemFromResult(const sql::ResultSet& rs) {
    auto line = std::make_shared<ZKPJournalEntryLineItem>();
    line->setInternalId(rs.stringForColumn("lineId"));
    line->setDescriptionText(rs.stringForColumn("description"));
    line->setRawAmount(decimalNumberForColumn(rs, "amount"));
    line->setDetailType(rs.stringForColumn("detailType"));
    line->setAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("accountRef")));
    line->setEntityRef(rs.stringForColumn("entityRef"));
    line->setEntityType(rs.stringForColumn("entityType"));
    line->setPostingType(rs.stringForColumn("postingType"));
    line->setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumn("classId")));
    line->setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    line->setRawSalesTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(rs.stringForColumn("taxCodeId")));
    line->setTaxApplicableOn(rs.stringForColumn("taxApplicableOn"));
    line->setTaxAmount(decimalNumberForColumn(rs, "taxAmount"));
    return line;
}

void ZKPJournalEntryLineItemDA::readDependentsForLineItem(const LinePtr& base) {
    auto line = std::dynamic_pointer_cast<ZKPJournalEntryLineItem>(base);
    if (!line) return;
    line->setAccount(summaryOfHeld(accountDA().get(), line->account()));
    line->setCategory(summaryOfHeld(classDA().get(), line->category()));
    line->setDepartment(summaryOfHeld(departmentDA().get(), line->department()));
    line->setRawSalesTaxCode(summaryOfHeld(taxCodeDA().get(), line->salesTaxCode()));
}
