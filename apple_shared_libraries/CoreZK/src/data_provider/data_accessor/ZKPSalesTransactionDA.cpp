/*
 * Holds what the sales document accessors share for moving data between the service's JSON and the
 * local tables. On writing, getCalculatedValues collects header values that arrive inside the line
 * list, and the column lists name those results by key; updateContainedEntities passes the
 * contained data and the addresses on. On reading, the static helpers fill a transaction from
 * columns of the same names, leaving its customer and tax code as objects made from an id.
 * readCustomTransactionAddresses needs the customer to be set beforehand, since it sorts addresses
 * by comparing them with the customer's own.
 */
#include "data_provider/data_accessor/ZKPSalesTransactionDA.h"

#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomField.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

namespace {

const base::Value* member(const base::Dictionary& d, std::string_view key) { return d.find(key); }

// Null covers both an absent key and a value of another type, which lets callers walk nested
// objects without separate checks.
const base::Dictionary* dictionaryAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = d.find(key);
    return found ? found->asDictionary() : nullptr;
}

const std::string* textAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = d.find(key);
    return found ? found->asString() : nullptr;
}

// Returns a copy, so the result does not depend on the dictionary's lifetime. An absent key and a
// stored null look the same to the caller.
base::Value valueAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = member(d, key);
    return found ? *found : base::Value();
}

const auto registration = [] {
    base::ClassBuilder<ZKPSalesTransactionDA, ZKPTaxableTransactionDA>::lazy("ZKPSalesTransactionDA",
                                                                             [](auto&) {});
    return true;
}();

}  // namespace

ZKPSalesTransactionDA::ZKPSalesTransactionDA()
    : customerDA_(ZKPCustomerDataAccessor::accessor()), termsDA_(ZKPDataAccessor::accessor<ZKPTermsDA>()) {
    // The tax code accessor is replaced through the inherited setter, so derived accessors look up
    // codes through the sales association table.
    setTaxCodeDA(ZKPSalesTaxCodeDataAccessor::accessor());
}

bool ZKPSalesTransactionDA::updateContainedEntities(const ZKPV3Batch& entities) {
    // The base's contained data goes first, and a failure there leaves the address rows untouched.
    if (!ZKPTaxableTransactionDA::updateContainedEntities(entities)) return false;
    if (entities.empty()) return true;
    auto addresses = ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>();
    // For a non-empty batch, a missing address accessor counts as a failure. The entity type is
    // passed along to mark which kind of document owns the addresses.
    return addresses && addresses->updateWithEntities(entities, v3EntityType());
}

// Starts from the base's map and scans the lines once. For example, a subtotal line of 200, a
// percent-based discount line with DiscountPercent 10 and Amount 20, and a shipping line of 15
// give subtotal 200, rate 10, discount amount 20 and shipping 15.
base::Dictionary ZKPSalesTransactionDA::getCalculatedValues(const base::Dictionary& entity) {
    base::Dictionary values = ZKPTaxableTransactionDA::getCalculatedValues(entity);
    base::Value shipping, discountRate, discountAmount, subTotal;
    const auto* found = member(entity, ZKP_V3_LINE);
    if (const auto* lines = found ? found->asArray() : nullptr) {
        for (const auto& value : *lines) {
            const auto* line = value.asDictionary();
            const auto* type = line ? textAt(*line, ZKP_V3_DETAIL_TYPE) : nullptr;
            // A line without a textual detail type cannot be classified and is passed over.
            if (!type) continue;
            if (*type == ZKP_V3_SALES_ITEM_LINE_DETAIL) {
                const auto* detail = dictionaryAt(*line, ZKP_V3_SALES_ITEM_LINE_DETAIL);
                const auto* item = detail ? dictionaryAt(*detail, "ItemRef") : nullptr;
                const auto* id = item ? textAt(*item, "value") : nullptr;
                // Shipping arrives as an ordinary item line and is recognised by its item id
                // alone. The id has to be text; other item lines leave the shipping value as it
                // is.
                if (id && *id == ZKP_V3_SHIPPING_ITEM_ID) shipping = valueAt(*line, ZKP_V3_AMOUNT);
            } else if (*type == ZKP_V3_DISCOUNT_LINE_DETAIL) {
                // The amount is taken from the line before its detail is examined, so a discount
                // line without a detail object still supplies its amount.
                discountAmount = valueAt(*line, ZKP_V3_AMOUNT);
                if (const auto* detail = dictionaryAt(*line, ZKP_V3_DISCOUNT_LINE_DETAIL)) {
                    const auto* percentBased = member(*detail, "PercentBased");
                    // A discount that is not percent-based sets an amount but no rate. A missing
                    // PercentBased flag is treated as false.
                    if (percentBased && percentBased->asBool().value_or(false))
                        discountRate = valueAt(*detail, "DiscountPercent");
                }
            } else if (*type == ZKP_V3_SUBTOTAL_LINE_DETAIL) {
                subTotal = valueAt(*line, ZKP_V3_AMOUNT);
            }
        }
    }
    // All four keys are set whether or not a line supplied them; salesHeadColumns refers to them
    // by these same constants.
    values.set(std::string(ZKP_V3_CALCULATED_SHIPPING_AMOUNT), std::move(shipping));
    values.set(std::string(ZKP_V3_CALCULATED_DISCOUNT_RATE), std::move(discountRate));
    values.set(std::string(ZKP_V3_CALCULATED_DISCOUNT_AMOUNT), std::move(discountAmount));
    values.set(std::string(ZKP_V3_CALCULATED_SUB_TOTAL_AMOUNT), std::move(subTotal));
    return values;
}

// Sorts the stored address rows into the customer's own and custom ones. If the customer's billing
// address has id "12", a billing row with id "12" becomes the billing address, while one with id
// "15" becomes the custom billing address and clears the flag.
void ZKPSalesTransactionDA::readCustomTransactionAddresses(const std::shared_ptr<ZKPSalesTransaction>& transaction) {
    if (!transaction) return;
    auto addresses = ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>();
    const auto rows = addresses ? addresses->contactInfoForEntity(*transaction) : std::nullopt;
    const auto& held = transaction->customer();
    // The customer is looked up again by id, because the one held by the transaction may be a
    // hollow object without addresses. Without a customer, no row can match and each billing or
    // shipping row is custom.
    const auto customer =
        customerDA_ && held ? customerDA_->getCustomerDetailById(held->internalId()) : std::shared_ptr<ZKPCustomer>();
    // The defaults are set before the rows are examined, so a second read of the same transaction
    // keeps no earlier custom address. With no rows at all, both flags stay true.
    transaction->setCustomBillingAddress(nullptr);
    transaction->setCustomShippingAddress(nullptr);
    transaction->setIsCustomerBillingAddress(true);
    transaction->setIsCustomerShippingAddress(true);
    if (!rows) return;
    for (const auto& row : *rows) {
        auto address = std::dynamic_pointer_cast<ZKPAddress>(row);
        if (!address || !address->type()) continue;
        const std::string& type = *address->type();
        const bool billing = type == ZKP_ADDRESS_TAG_BILLING;
        // Rows of any other address type are ignored.
        if (!billing && type != ZKP_ADDRESS_TAG_SHIPPING) continue;
        const auto own = customer ? customer->getAddressWithType(type) : nullptr;
        // The row's id is tested for presence first; otherwise two addresses without ids could
        // compare as equal and a custom address would pass for the customer's.
        const bool customers = address->internalId() && own && own->internalId() == address->internalId();
        if (billing) {
            if (customers) {
                // The qualified name calls the ZKPBillableTransaction setter itself, bypassing any
                // override in a derived class. The flag keeps the true value set above.
                transaction->ZKPBillableTransaction::setBillingAddress(address);
            } else {
                transaction->setCustomBillingAddress(address);
                transaction->setIsCustomerBillingAddress(false);
            }
        } else if (customers) {
            transaction->ZKPBillableTransaction::setShippingAddress(address);
        } else {
            transaction->setCustomShippingAddress(address);
            transaction->setIsCustomerShippingAddress(false);
        }
    }
}

void ZKPSalesTransactionDA::readCustomFieldsFromResultSet(const sql::ResultSet& resultSet,
                                                          ZKPSalesTransaction& transaction) {
    const auto text = resultSet.stringForColumn("customFields");
    // A NULL column returns before the setter, whereas unreadable text goes on and replaces the
    // list with an empty one.
    if (!text) return;
    ZKPSalesTransaction::CustomFieldList fields;
    const auto parsed = parseJSONString(*text);
    if (const auto* list = parsed ? parsed->asArray() : nullptr) {
        fields.reserve(list->size());
        // Elements that are not dictionaries are skipped, so the list holds no null fields but may
        // be shorter than the stored one.
        for (const auto& element : *list)
            if (const auto* field = element.asDictionary()) fields.push_back(std::make_shared<ZKPCustomField>(*field));
    }
    transaction.setCustomFields(std::move(fields));
}

void ZKPSalesTransactionDA::readAmountColumnsFromResultSet(const sql::ResultSet& rs, ZKPSalesTransaction& transaction) {
    transaction.setMsg(rs.stringForColumn("memo"));
    transaction.setNote(rs.stringForColumn("privateNote"));
    transaction.setRawTxnDate(timeStampForColumn(rs, "txnDate"));
    transaction.setSubTotal(decimalNumberForColumn(rs, "subTotal"));
    transaction.setDiscountRate(decimalNumberForColumn(rs, "discountRate"));
    transaction.setDiscount(decimalNumberForColumn(rs, "discountAmount"));
    // Shipping is the one amount set conditionally: a NULL column leaves the transaction's present
    // shipping amount, while the other setters run regardless.
    if (auto shipping = decimalNumberForColumn(rs, "shippingAmount")) transaction.setShippingAmount(shipping);
    transaction.setAmountTaxInclusionType(rs.longLongIntForColumn("globalTaxCalculation"));
    transaction.setTaxRate(decimalNumberForColumn(rs, "taxRate"));
    // The column and the property have opposite senses: a stored 1 in taxAfterDiscount gives false
    // for tax before discount.
    transaction.setTaxBeforeDiscount(!rs.boolForColumn("taxAfterDiscount"));
    transaction.setTaxAmount(decimalNumberForColumn(rs, "taxAmount"));
    // The tax code is an object made from the id alone; its other details have to be loaded
    // separately.
    transaction.setSalesTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(rs.stringForColumn("txnTaxCodeId")));
    transaction.ZKPTransaction::setTotalAmount(decimalNumberForColumn(rs, "totalAmount"));
}

// Builds the list in table order, so the places where invoice columns are inserted matter. An
// invoice gets arAccountId right after the number, termsId after privateNote and dueDate after
// txnDate; other documents go straight from the number to departmentId and from txnDate to
// subTotal.
ZKPCacheColumnList ZKPSalesTransactionDA::salesHeadColumns(const SalesHead& head) {
    using enum ZKPCacheColumn::From;
    const bool invoice = head.invoice;
    ZKPCacheColumnList columns = ZKPCacheColumns::join({ZKPCacheColumns::identity()});
    columns.push_back({head.numberColumn, Key, "DocNumber"});
    if (invoice) columns.push_back({"arAccountId", Ref, "ARAccountRef"});
    columns.insert(columns.end(),
                   {{"departmentId", Ref, "DepartmentRef"}, {"classId", Ref, "ClassRef"},
                    {"customerId", Ref, "CustomerRef"}, {"currencyCode", Ref, "CurrencyRef"},
                    {"exchangeRate", Key, "ExchangeRate"}, {head.emailColumn, Path, "BillEmail.Address"},
                    {"memo", Path, "CustomerMemo.value"}, {"privateNote", Key, "PrivateNote"}});
    if (invoice) columns.push_back({"termsId", Ref, "SalesTermRef"});
    columns.push_back({"txnDate", Day, "TxnDate"});
    if (invoice) columns.push_back({"dueDate", Day, "DueDate"});
    // Calculated entries name keys of the getCalculatedValues map, not members of the service's
    // object. globalTaxCalculation has an empty key and gets its value from the given function.
    columns.insert(columns.end(),
                   {{"subTotal", Calculated, ZKP_V3_CALCULATED_SUB_TOTAL_AMOUNT},
                    {"discountRate", Calculated, ZKP_V3_CALCULATED_DISCOUNT_RATE},
                    {"discountAmount", Calculated, ZKP_V3_CALCULATED_DISCOUNT_AMOUNT},
                    {"shippingAmount", Calculated, ZKP_V3_CALCULATED_SHIPPING_AMOUNT},
                    {"globalTaxCalculation", Computed, {}, &globalTaxCalculationValue},
                    {"taxRate", Calculated, ZKP_V3_CALCULATED_TAX_RATE},
                    {"taxAfterDiscount", Key, "ApplyTaxAfterDiscount"},
                    {"taxAmount", Calculated, ZKP_V3_CALCULATED_TAX_AMOUNT},
                    {"txnTaxCodeId", Path, "TxnTaxDetail.TxnTaxCodeRef.value"}, {"totalAmount", Key, "TotalAmt"}});
    return columns;
}

std::span<const ZKPCacheColumn> ZKPSalesTransactionDA::salesStatusColumns() {
    using enum ZKPCacheColumn::From;
    // The list is a function-local static, built on first use, so the returned span stays valid
    // after the call. A local without static would leave the span dangling.
    static const ZKPCacheColumnList columns{{"status", Key, "TxnStatus"},          {"printStatus", Key, "PrintStatus"},
                                            {"emailStatus", Key, "EmailStatus"},   {"shipDate", Day, "ShipDate"},
                                            {"shippingMethodId", Ref, "ShipMethodRef"},
                                            {"trackingNumber", Key, "TrackingNum"}};
    return columns;
}

std::span<const ZKPCacheColumn> ZKPSalesTransactionDA::salesDeliveryColumns() {
    using enum ZKPCacheColumn::From;
    // Static for the same reason as the status columns: the caller receives a view, not a list of
    // its own.
    static const ZKPCacheColumnList columns{{"deliveryType", Path, "DeliveryInfo.DeliveryType"},
                                            {"deliveryTime", Moment, "DeliveryInfo.DeliveryTime"},
                                            {"deliveryErrorType", Path, "DeliveryInfo.DeliveryErrorType"}};
    return columns;
}

void ZKPSalesTransactionDA::readSummaryHead(const sql::ResultSet& rs, ZKPSalesTransaction& transaction) {
    transaction.setInternalId(rs.stringForColumn("id"));
    transaction.setSyncToken(rs.stringForColumn("syncToken"));
    // The customer is created from the customerId column alone, so a summary gives its id but not
    // its name or addresses.
    transaction.setPrivateCustomer(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(rs.stringForColumn("customerId")));
    transaction.setCurrency(rs.stringForColumn("currencyCode"));
    // The result set must also contain the columns from "memo" to "totalAmount", since they are
    // read by name here.
    readAmountColumnsFromResultSet(rs, transaction);
}

// The counterpart of readCustomFieldsFromResultSet. An absent field, an explicit null and a list
// that cannot be turned into text all give null, which that reader takes as leaving the fields
// alone. An empty list that serialises to "[]" is read back as an empty list.
base::Value ZKPSalesTransactionDA::customFieldsValue(const base::Dictionary& entity) {
    const auto* fields = entity.find("CustomField");
    if (fields && !fields->isNull())
        if (auto text = getJSONString(*fields)) return base::Value(std::move(*text));
    return base::Value();
}
