/*
 * Reads purchase rows for a list whose order is already fixed in an index table of ids. The row
 * query joins a window of those ids to the purchase, its vendor, its attachments and its line
 * items, and fieldNames() names the resulting columns. Customer payees are not joined in SQL:
 * their objects are set on the row afterwards, and purchasedFromDisplayName() depends on them.
 */
#include "AdvancedReports/ZKPPurchaseReportObject.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPPurchaseReportObject;

const base::Class& ZKPPurchaseReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPPurchaseReportObject", [](base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>& c) {
            // Every name in fieldNames() has a property of the same spelling here. currencyCode is
            // registered too, but the row query does not select it.
            c.property("txnId", &Row::txnId, &Row::setTxnId)
                .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
                .property("txnDate", &Row::txnDate, &Row::setTxnDate)
                .property("purchasedFromEntityType", &Row::purchasedFromEntityType,
                          &Row::setPurchasedFromEntityType)
                .property("purchasedFromId", &Row::purchasedFromId, &Row::setPurchasedFromId)
                .property("receiptCount", &Row::receiptCount, &Row::setReceiptCount)
                .property("firstAttachableId", &Row::firstAttachableId, &Row::setFirstAttachableId)
                .property("lineItemCount", &Row::lineItemCount, &Row::setLineItemCount)
                .property("firstLineItemAccountId", &Row::firstLineItemAccountId,
                          &Row::setFirstLineItemAccountId)
                .property("purchasedFromVendorName", &Row::purchasedFromVendorName,
                          &Row::setPurchasedFromVendorName)
                .property("isCredit", &Row::isCredit, &Row::setIsCredit)
                .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode)
                .protocol("ZKPTransactionThinObject");
        });

// The order must match the SELECT list below, whose columns carry no aliases: the tenth name,
// purchasedFromVendorName, stands for vendor_table_v3.name. Adding or moving a column means
// changing both places.
std::vector<std::string> ZKPPurchaseReportObject::fieldNames() const {
    return {"txnId",          "totalAmount",      "txnDate",        "purchasedFromEntityType",
            "purchasedFromId", "receiptCount",     "firstAttachableId", "lineItemCount",
            "firstLineItemAccountId", "purchasedFromVendorName", "isCredit"};
}

std::string ZKPPurchaseReportObject::queryStringForRowFromTable(std::string_view table) const {
    // The receipts fragment is shared by the count and the latest-attachment subqueries, so both
    // apply the same category filter. It refers to purchase_table_v3.id of the outer query and
    // cannot run alone.
    const std::string t(table);
    // Receipts and images linked to the purchase.
    const std::string receipts =
        " FROM attachable_association_table_v3 JOIN attachable_table_v3 ON attachable_table_v3.id = "
        "attachable_association_table_v3.attachableId WHERE attachable_association_table_v3.linkedEntityType = "
        "'Purchase' AND attachable_association_table_v3.linkedEntityId = purchase_table_v3.id AND "
        "attachable_table_v3.category IN ('Receipt', 'Image')";
    // The window is a rowid range, not an offset: with ?1 = 50 and ?2 = 100 it covers rowids 101
    // to 150, so the index table needs gapless rowids for full windows. An id without a purchase
    // yields no row. The entity type test sits in the LEFT JOIN condition so that purchases from
    // customers stay in the list with a null vendor name; in the WHERE clause it would remove
    // them. The first account comes from line number 1 and is null without such a line, even when
    // lineItemCount is above zero.
    return "SELECT " + t + ".txnId, purchase_table_v3.totalAmount, purchase_table_v3.txnDate, "
           "purchase_table_v3.entityType, purchase_table_v3.entityRef, (SELECT COUNT(*)" + receipts + "), "
           "(SELECT attachable_association_table_v3.attachableId" + receipts +
           " ORDER BY attachable_table_v3.lastUpdateTime DESC LIMIT 1), "
           "(SELECT COUNT(*) FROM purchase_lineitemtable_v3 WHERE purchase_lineitemtable_v3.transactionId = "
           "purchase_table_v3.id), "
           "(SELECT purchase_lineitemtable_v3.accountId FROM purchase_lineitemtable_v3 WHERE "
           "purchase_lineitemtable_v3.transactionId = purchase_table_v3.id AND purchase_lineitemtable_v3.lineNumber = 1 "
           "LIMIT 1), vendor_table_v3.name, purchase_table_v3.isCredit FROM " + t +
           " JOIN purchase_table_v3 ON purchase_table_v3.id = " + t + ".txnId LEFT JOIN vendor_table_v3 ON "
           "vendor_table_v3.id = purchase_table_v3.entityRef AND purchase_table_v3.entityType = 'Vendor' WHERE " + t +
           ".rowid > (?2) AND " + t + ".rowid <= (?2 + ?1) ORDER BY " + t + ".rowid";
}

// A missing entity type equals neither string and gives no name. For a customer "Kitchen" under
// the root "Acme" the result is "Acme...Kitchen"; without a root object it is just "Kitchen".
std::optional<std::string> ZKPPurchaseReportObject::purchasedFromDisplayName() const {
    if (purchasedFromEntityType_ == "Customer") {
        // The customer object has to be set before this is called; the id alone gives no name.
        if (!customerPurchasedFrom_) return std::nullopt;
        if (rootCustomerPurchasedFrom_) return rootCustomerPurchasedFrom_->name() + "..." + customerPurchasedFrom_->name();
        return customerPurchasedFrom_->name();
    }
    // Can still be empty, since the left join finds no name for a vendor absent from the vendor
    // table.
    if (purchasedFromEntityType_ == "Vendor") return purchasedFromVendorName_;
    return std::nullopt;
}

// Missing values print as (null), and the date prints as whole seconds since 1970. The counts are
// cast to match %lu, as the width of uint64_t's underlying type varies by platform.
std::string ZKPPurchaseReportObject::description() const {
    return base::format(
        "<%@: txnId: %@, totalAmount: %@, txnDate: %@, purchasedFromEntityType: %@, purchasedFromId: %@, "
        "receiptCount: %lu, firstAttachableId: %@, lineItemCount: %lu, firstLineItemAccountId: %@, "
        "purchasedFromVendorName: %@, isCredit: %d>",
        className(), txnId_, totalAmount_ ? totalAmount_->toString() : std::string("(null)"),
        txnDate_ ? base::format("%.0f", txnDate_->timeIntervalSince1970()) : std::string("(null)"),
        purchasedFromEntityType_.value_or("(null)"), purchasedFromId_.value_or("(null)"),
        static_cast<unsigned long>(receiptCount_), firstAttachableId_.value_or("(null)"),
        static_cast<unsigned long>(lineItemCount_), firstLineItemAccountId_.value_or("(null)"),
        purchasedFromVendorName_.value_or("(null)"), isCredit_ ? 1 : 0);
}
