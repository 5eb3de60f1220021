#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"

class ZKPCustomerDataAccessor;
class ZKPSalesTransaction;
class ZKPTermsDA;

// Keys of the calculated-values map that the sales headers add to the taxable base's; each text equals its
// name.
inline constexpr std::string_view ZKP_V3_CALCULATED_SHIPPING_AMOUNT = "ZKP_V3_CALCULATED_SHIPPING_AMOUNT";
inline constexpr std::string_view ZKP_V3_CALCULATED_DISCOUNT_RATE = "ZKP_V3_CALCULATED_DISCOUNT_RATE";
inline constexpr std::string_view ZKP_V3_CALCULATED_DISCOUNT_AMOUNT = "ZKP_V3_CALCULATED_DISCOUNT_AMOUNT";
inline constexpr std::string_view ZKP_V3_CALCULATED_SUB_TOTAL_AMOUNT = "ZKP_V3_CALCULATED_SUB_TOTAL_AMOUNT";

// The base of the sales header accessors (invoices, estimates, sales and refund receipts): the customer,
// terms and sales-tax-code accessors; the header values the service gives only inside the line list
// (shipping, discount, subtotal); the transaction's own billing and shipping addresses, kept as address rows
// of the physical-address accessor owned by the transaction and typed "Billing" and "Shipping"; and the
// custom fields, kept in the header column customFields as JSON text. It names no table.
class ZKPSalesTransactionDA : public ZKPTaxableTransactionDA {
public:
    ZKPSalesTransactionDA();

    std::string className() const override { return "ZKPSalesTransactionDA"; }

    // The taxable chain (links, lines, tax lines), then, for a non-empty batch, its address rows replaced.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;

    // The taxable base's map, then shipping (the "SHIPPING_ITEM_ID" item line's amount), discount rate (of a
    // percent-based discount line), discount amount and subtotal; a later line of a kind replaces an earlier
    // one, and a missing value is null.
    static base::Dictionary getCalculatedValues(const base::Dictionary& entity);
    // The transaction's address rows against its customer's addresses: a row whose id is the customer's
    // address id of that type is the customer's, any other (an unidentified one too) is custom.
    void readCustomTransactionAddresses(const std::shared_ptr<ZKPSalesTransaction>& transaction);
    // The customFields column: NULL leaves the transaction's custom fields as they are; any other text gives
    // the list of its elements (empty when it is not a JSON list).
    static void readCustomFieldsFromResultSet(const sql::ResultSet& resultSet, ZKPSalesTransaction& transaction);
    // The "CustomField" list as JSON text (NULL when absent), as every sales document's row holds it.
    static base::Value customFieldsValue(const base::Dictionary& entity);

    // The columns every sales document's table starts with, in the tables' order: identity and the number
    // (under the table's name for it), parties, the e-mail address (under the table's name for it), messages,
    // the day and the amounts up to the total. An invoice's table adds its receivable account, terms and due
    // date.
    struct SalesHead {
        std::string_view numberColumn;
        std::string_view emailColumn = "emailAddress";
        bool invoice = false;
    };
    static ZKPCacheColumnList salesHeadColumns(const SalesHead& head);
    // From "status" to "trackingNumber": the statuses and the shipping.
    static std::span<const ZKPCacheColumn> salesStatusColumns();
    // The delivery columns the tables of sent documents end with.
    static std::span<const ZKPCacheColumn> salesDeliveryColumns();
    // The columns every sales document's row reads by name, from "memo" to "totalAmount": message and note,
    // date, subtotal, discount, shipping, tax inclusion, rate, order, amount and code, and the total.
    static void readAmountColumnsFromResultSet(const sql::ResultSet& resultSet, ZKPSalesTransaction& transaction);
    // The head every sales document's summary reads by name: id, sync token, customer (hollow) and currency,
    // then the amount columns.
    static void readSummaryHead(const sql::ResultSet& resultSet, ZKPSalesTransaction& transaction);

    base::Dictionary calculatedValues(const base::Dictionary& entity) const override {
        return getCalculatedValues(entity);
    }

    const std::shared_ptr<ZKPCustomerDataAccessor>& customerDA() const { return customerDA_; }
    void setCustomerDA(std::shared_ptr<ZKPCustomerDataAccessor> v) { customerDA_ = std::move(v); }
    const std::shared_ptr<ZKPTermsDA>& termsDA() const { return termsDA_; }
    void setTermsDA(std::shared_ptr<ZKPTermsDA> v) { termsDA_ = std::move(v); }

private:
    std::shared_ptr<ZKPCustomerDataAccessor> customerDA_;
    std::shared_ptr<ZKPTermsDA> termsDA_;
};
