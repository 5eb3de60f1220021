#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Date.h"
#include "base/Value.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPValidation.h"

class ZKPItem;
class ZKPAccount;

// ---- Names in the V3 Preferences document
// Key paths.
inline constexpr std::string_view ZKP_V3_PREFS_USING_SALES_TAX = "TaxPrefs.UsingSalesTax";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_TAX_TAX_GROUP_CODE_REF = "TaxPrefs.TaxGroupCodeRef.value";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_TXN_NUMBERS_ENABLED = "SalesFormsPrefs.CustomTxnNumbers";
inline constexpr std::string_view ZKP_V3_PREFS_DISCOUNT_ENABLED = "SalesFormsPrefs.AllowDiscount";
inline constexpr std::string_view ZKP_V3_PREFS_ESTIMATES_ENABLED = "SalesFormsPrefs.AllowEstimates";
inline constexpr std::string_view ZKP_V3_PREFS_SHIPPING_ENABLED = "SalesFormsPrefs.AllowShipping";
inline constexpr std::string_view ZKP_V3_PREFS_DEPOSIT_ENABLED = "SalesFormsPrefs.AllowDeposit";
inline constexpr std::string_view ZKP_V3_PREFS_OVR_SUPPORT_ENABLED = "SalesFormsPrefs.OVRSupportEnabled";
inline constexpr std::string_view ZKP_V3_PREFS_DEFAULT_SALES_TERMS = "SalesFormsPrefs.DefaultTerms.value";
inline constexpr std::string_view ZKP_V3_PREFS_SERVICE_DATES_ENABLED = "SalesFormsPrefs.AllowServiceDate";
inline constexpr std::string_view ZKP_V3_PREFS_ETRANSACTION_ENABLED_STATUS = "SalesFormsPrefs.ETransactionEnabledStatus";
inline constexpr std::string_view ZKP_V3_PREFS_ETRANSACTION_PAYMENT_ENABLED = "SalesFormsPrefs.ETransactionPaymentEnabled";
inline constexpr std::string_view ZKP_V3_PREFS_ETRANSACTION_ATTACH_PDF = "SalesFormsPrefs.ETransactionAttachPDF";
inline constexpr std::string_view ZKP_V3_PREFS_DEFAULT_DISCOUNT_ACCOUNT = "SalesFormsPrefs.DefaultDiscountAccount";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_INVOICE_MESSAGE_SUBJECT = "EmailMessagesPrefs.InvoiceMessage.Subject";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_INVOICE_MESSAGE_MESSAGE = "EmailMessagesPrefs.InvoiceMessage.Message";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_ESTIMATE_MESSAGE_SUBJECT = "EmailMessagesPrefs.EstimateMessage.Subject";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_ESTIMATE_MESSAGE_MESSAGE = "EmailMessagesPrefs.EstimateMessage.Message";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_SALESRECEIPT_MESSAGE_SUBJECT = "EmailMessagesPrefs.SalesReceiptMessage.Subject";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_SALESRECEIPT_MESSAGE_MESSAGE = "EmailMessagesPrefs.SalesReceiptMessage.Message";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_STATEMENT_MESSAGE_SUBJECT = "EmailMessagesPrefs.StatementMessage.Subject";
inline constexpr std::string_view ZKP_V3_PREFS_EMAIL_STATEMENT_MESSAGE_MESSAGE = "EmailMessagesPrefs.StatementMessage.Message";
inline constexpr std::string_view ZKP_V3_PREFS_MULTI_CURRENCY_ENABLED = "CurrencyPrefs.MultiCurrencyEnabled";
inline constexpr std::string_view ZKP_V3_PREFS_HOME_CURRENCY = "CurrencyPrefs.HomeCurrency.value";
inline constexpr std::string_view ZKP_V3_PREFS_OTHER_PREFS = "OtherPrefs.NameValue";
inline constexpr std::string_view ZKP_V3_PREFS_DEFAULT_CUSTOMER_MESSAGE = "SalesFormsPrefs.DefaultCustomerMessage";
inline constexpr std::string_view ZKP_V3_PREFS_PRODUCTS_AND_SERVICES_FOR_SALES = "ProductAndServicesPrefs.ForSales";
inline constexpr std::string_view ZKP_V3_PREFS_PRODUCTS_AND_SERVICES_FOR_PURCHASE = "ProductAndServicesPrefs.ForPurchase";
inline constexpr std::string_view ZKP_V3_PREFS_QUANTITY_WITH_PRICE_AND_RATE = "ProductAndServicesPrefs.QuantityWithPriceAndRate";
inline constexpr std::string_view ZKP_V3_PREFS_VENDOR_AND_PURCHASES_BILLABLE_EXPENSES_TRACKING = "VendorAndPurchasesPrefs.BillableExpenseTracking";
inline constexpr std::string_view ZKP_V3_PREFS_VENDOR_AND_PURCHASES_TRACKING_FOR_CUSTOMER = "VendorAndPurchasesPrefs.TrackingByCustomer";
inline constexpr std::string_view ZKP_V3_PREFS_VENDOR_AND_PURCHASES_DEFAULT_TERMS = "VendorAndPurchasesPrefs.DefaultTerms.value";
inline constexpr std::string_view ZKP_V3_PREFS_ESTIMATE_MESSAGE = "SalesFormsPrefs.EstimateMessage";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOMER_TERMINOLOGY = "AccountingInfoPrefs.CustomerTerminology";
inline constexpr std::string_view ZKP_V3_PREFS_DEPARTMENT_TERMINOLOGY = "AccountingInfoPrefs.DepartmentTerminology";
inline constexpr std::string_view ZKP_V3_PREFS_TRACK_DEPARTMENTS = "AccountingInfoPrefs.TrackDepartments";
inline constexpr std::string_view ZKP_V3_PREFS_CLASS_TRACKING_PER_TXN_LINE = "AccountingInfoPrefs.ClassTrackingPerTxnLine";
inline constexpr std::string_view ZKP_V3_PREFS_CLASS_TRACKING_PER_TXN = "AccountingInfoPrefs.ClassTrackingPerTxn";
inline constexpr std::string_view ZKP_V3_PREFS_TRACK_QUANTITY_ON_HAND = "ProductAndServicesPrefs.QuantityOnHand";
inline constexpr std::string_view ZKP_V3_PREFS_REPORT_REPORTBASIS = "ReportPrefs.ReportBasis";
inline constexpr std::string_view ZKP_V3_PREFS_REPORT_CALC_AGING_REPORT_FROM_TXN_DATE = "ReportPrefs.CalcAgingReportFromTxnDate";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_CUSTOM_FIELD = "SalesFormsPrefs.CustomField";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD = "VendorAndPurchasesPrefs.POCustomField";
inline constexpr std::string_view ZKP_V3_PREFS_TIME_SHOW_BILL_RATE_TO_ALL = "TimeTrackingPrefs.ShowBillRateToAll";
inline constexpr std::string_view ZKP_V3_PREFS_TIME_MARK_ENTRIES_BILLABLE = "TimeTrackingPrefs.MarkTimeEntriesBillable";
inline constexpr std::string_view ZKP_V3_PREFS_TIME_WORK_WEEK_START_DAY = "TimeTrackingPrefs.WorkWeekStartDate";
inline constexpr std::string_view ZKP_V3_PREFS_TIME_USE_SERVICES = "TimeTrackingPrefs.UseServices";
inline constexpr std::string_view ZKP_V3_PREFS_TIME_BILL_CUSTOMERS = "TimeTrackingPrefs.BillCustomers";
// Names of name/value entries.
inline constexpr std::string_view ZKP_V3_PREFS_DEFAULT_ITEM = "DefaultItem";
inline constexpr std::string_view ZKP_V3_PREFS_OTHER_DEFAULT_ITEM = "SalesFormsPrefs.DefaultItem";
inline constexpr std::string_view ZKP_V3_PREFS_SFC_ENABLED = "SFCEnabled";
inline constexpr std::string_view ZKP_V3_PREFS_DTX_COPY_MEMO = "DTXCopyMemo";
inline constexpr std::string_view ZKP_V3_PREFS_DATE_FORMAT = "DateFormat";
inline constexpr std::string_view ZKP_V3_PREFS_NUMBER_FORMAT = "NumberFormat";
inline constexpr std::string_view ZKP_V3_PREFS_UNCATEGORIZED_ASSET_ACCOUNT_ID = "UncategorizedAssetAccountId";
inline constexpr std::string_view ZKP_V3_PREFS_UNCATEGORIZED_INCOME_ACCOUNT_ID = "UncategorizedIncomeAccountId";
inline constexpr std::string_view ZKP_V3_PREFS_UNCATEGORIZED_EXPENSE_ACCOUNT_ID = "UncategorizedExpenseAccountId";
// Names of custom-field entries (entry names, never paths).
inline constexpr std::string_view ZKP_V3_PREFS_SALES_USE_CUSTOM1 = "SalesFormsPrefs.UseSalesCustom1";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_USE_CUSTOM2 = "SalesFormsPrefs.UseSalesCustom2";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_USE_CUSTOM3 = "SalesFormsPrefs.UseSalesCustom3";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_ORDER_CUSTOM1 = "SalesFormsPrefs.PrintOrderSalesCustom1";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_ORDER_CUSTOM2 = "SalesFormsPrefs.PrintOrderSalesCustom2";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_ORDER_CUSTOM3 = "SalesFormsPrefs.PrintOrderSalesCustom3";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_NAME_CUSTOM1 = "SalesFormsPrefs.SalesCustomName1";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_NAME_CUSTOM2 = "SalesFormsPrefs.SalesCustomName2";
inline constexpr std::string_view ZKP_V3_PREFS_SALES_NAME_CUSTOM3 = "SalesFormsPrefs.SalesCustomName3";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_USE_CUSTOM1 = "PurchasePrefs.UsePurchaseCustom1";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_USE_CUSTOM2 = "PurchasePrefs.UsePurchaseCustom2";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_USE_CUSTOM3 = "PurchasePrefs.UsePurchaseCustom3";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM1 = "PurchasePrefs.PrintOrderPurchaseCustom1";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM2 = "PurchasePrefs.PrintOrderPurchaseCustom2";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM3 = "PurchasePrefs.PrintOrderPurchaseCustom3";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM1 = "PurchasePrefs.PurchaseCustomName1";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM2 = "PurchasePrefs.PurchaseCustomName2";
inline constexpr std::string_view ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM3 = "PurchasePrefs.PurchaseCustomName3";
// Member names and type values ("Type", "StringType", "StringValue" and "DefinitionId" are in ZKPV3Constants.h).
inline constexpr std::string_view ZKP_V3_PREFS_OTHER_PREFS_VALUE = "Value";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_BOOLEAN_VALUE = "BooleanValue";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELD = "CustomField";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_BOOLEAN_TYPE = "BooleanType";

// Second names of the paths and entry names that the typed accessors use.
inline constexpr std::string_view PREFS_USING_SALES_TAX = ZKP_V3_PREFS_USING_SALES_TAX;
inline constexpr std::string_view PREFS_DISCOUNT_ENABLED = ZKP_V3_PREFS_DISCOUNT_ENABLED;
inline constexpr std::string_view PREFS_ESTIMATES_ENABLED = ZKP_V3_PREFS_ESTIMATES_ENABLED;
inline constexpr std::string_view PREFS_SHIPPING_ENABLED = ZKP_V3_PREFS_SHIPPING_ENABLED;
inline constexpr std::string_view PREFS_DEPOSIT_ENABLED = ZKP_V3_PREFS_DEPOSIT_ENABLED;
inline constexpr std::string_view PREFS_OVR_SUPPORT_ENABLED = ZKP_V3_PREFS_OVR_SUPPORT_ENABLED;
inline constexpr std::string_view PREFS_PRODUCTS_AND_SERVICES_FOR_SALES = ZKP_V3_PREFS_PRODUCTS_AND_SERVICES_FOR_SALES;
inline constexpr std::string_view PREFS_PRODUCTS_AND_SERVICES_FOR_PURCHASE = ZKP_V3_PREFS_PRODUCTS_AND_SERVICES_FOR_PURCHASE;
inline constexpr std::string_view PREFS_VENDOR_AND_PURCHASES_BILLABLE_EXPENSES_TRACKING = ZKP_V3_PREFS_VENDOR_AND_PURCHASES_BILLABLE_EXPENSES_TRACKING;
inline constexpr std::string_view PREFS_VENDOR_AND_PURCHASES_TRACKING_FOR_CUSTOMER = ZKP_V3_PREFS_VENDOR_AND_PURCHASES_TRACKING_FOR_CUSTOMER;
inline constexpr std::string_view PREFS_MULTI_CURRENCY_ENABLED = ZKP_V3_PREFS_MULTI_CURRENCY_ENABLED;
inline constexpr std::string_view PREFS_QUANTITY_WITH_PRICE_AND_RATE = ZKP_V3_PREFS_QUANTITY_WITH_PRICE_AND_RATE;
inline constexpr std::string_view PREFS_CUSTOM_TXN_NUMBERS_ENABLED = ZKP_V3_PREFS_CUSTOM_TXN_NUMBERS_ENABLED;
inline constexpr std::string_view PREFS_SERVICE_DATES_ENABLED = ZKP_V3_PREFS_SERVICE_DATES_ENABLED;
inline constexpr std::string_view PREFS_ETRANSACTION_PAYMENT_ENABLED = ZKP_V3_PREFS_ETRANSACTION_PAYMENT_ENABLED;
inline constexpr std::string_view PREFS_ETRANSACTION_ATTACH_PDF = ZKP_V3_PREFS_ETRANSACTION_ATTACH_PDF;
inline constexpr std::string_view PREFS_TRACK_QUANTITY_ON_HAND = ZKP_V3_PREFS_TRACK_QUANTITY_ON_HAND;
inline constexpr std::string_view PREFS_TRACK_DEPARTMENTS = ZKP_V3_PREFS_TRACK_DEPARTMENTS;
inline constexpr std::string_view PREFS_CLASS_TRACKING_PER_TXN = ZKP_V3_PREFS_CLASS_TRACKING_PER_TXN;
inline constexpr std::string_view PREFS_CLASS_TRACKING_PER_TXN_LINE = ZKP_V3_PREFS_CLASS_TRACKING_PER_TXN_LINE;
inline constexpr std::string_view PREFS_DEFAULT_CUSTOMER_MESSAGE = ZKP_V3_PREFS_DEFAULT_CUSTOMER_MESSAGE;
inline constexpr std::string_view PREFS_HOME_CURRENCY = ZKP_V3_PREFS_HOME_CURRENCY;
inline constexpr std::string_view PREFS_ESTIMATE_MESSAGE = ZKP_V3_PREFS_ESTIMATE_MESSAGE;
inline constexpr std::string_view PREFS_CUSTOMER_TERMINOLOGY = ZKP_V3_PREFS_CUSTOMER_TERMINOLOGY;
inline constexpr std::string_view PREFS_DEPARTMENT_TERMINOLOGY = ZKP_V3_PREFS_DEPARTMENT_TERMINOLOGY;
inline constexpr std::string_view PREFS_ETRANSACTION_ENABLED_STATUS = ZKP_V3_PREFS_ETRANSACTION_ENABLED_STATUS;
inline constexpr std::string_view PREFS_EMAIL_INVOICE_MESSAGE_SUBJECT = ZKP_V3_PREFS_EMAIL_INVOICE_MESSAGE_SUBJECT;
inline constexpr std::string_view PREFS_EMAIL_INVOICE_MESSAGE_MESSAGE = ZKP_V3_PREFS_EMAIL_INVOICE_MESSAGE_MESSAGE;
inline constexpr std::string_view PREFS_EMAIL_ESTIMATE_MESSAGE_SUBJECT = ZKP_V3_PREFS_EMAIL_ESTIMATE_MESSAGE_SUBJECT;
inline constexpr std::string_view PREFS_EMAIL_ESTIMATE_MESSAGE_MESSAGE = ZKP_V3_PREFS_EMAIL_ESTIMATE_MESSAGE_MESSAGE;
inline constexpr std::string_view PREFS_EMAIL_SALESRECEIPT_MESSAGE_SUBJECT = ZKP_V3_PREFS_EMAIL_SALESRECEIPT_MESSAGE_SUBJECT;
inline constexpr std::string_view PREFS_EMAIL_SALESRECEIPT_MESSAGE_MESSAGE = ZKP_V3_PREFS_EMAIL_SALESRECEIPT_MESSAGE_MESSAGE;
inline constexpr std::string_view PREFS_EMAIL_STATEMENT_MESSAGE_SUBJECT = ZKP_V3_PREFS_EMAIL_STATEMENT_MESSAGE_SUBJECT;
inline constexpr std::string_view PREFS_EMAIL_STATEMENT_MESSAGE_MESSAGE = ZKP_V3_PREFS_EMAIL_STATEMENT_MESSAGE_MESSAGE;
inline constexpr std::string_view PREFS_REPORT_REPORTBASIS = ZKP_V3_PREFS_REPORT_REPORTBASIS;
inline constexpr std::string_view PREFS_OTHER_PREFS = ZKP_V3_PREFS_OTHER_PREFS;
inline constexpr std::string_view PREFS_OTHER_PREFS_VALUE = ZKP_V3_PREFS_OTHER_PREFS_VALUE;
inline constexpr std::string_view PREFS_OTHER_DEFAULT_ITEM = ZKP_V3_PREFS_OTHER_DEFAULT_ITEM;
inline constexpr std::string_view PREFS_SFC_ENABLED = ZKP_V3_PREFS_SFC_ENABLED;
inline constexpr std::string_view PREFS_DATE_FORMAT = ZKP_V3_PREFS_DATE_FORMAT;
inline constexpr std::string_view PREFS_NUMBER_FORMAT = ZKP_V3_PREFS_NUMBER_FORMAT;
inline constexpr std::string_view PREFS_DEFAULT_DISCOUNT_ACCOUNT = ZKP_V3_PREFS_DEFAULT_DISCOUNT_ACCOUNT;
inline constexpr std::string_view PREFS_VENDOR_AND_PURCHASES_DEFAULT_TERMS = ZKP_V3_PREFS_VENDOR_AND_PURCHASES_DEFAULT_TERMS;
inline constexpr std::string_view PREFS_REPORT_CALC_AGING_REPORT_FROM_TXN_DATE = ZKP_V3_PREFS_REPORT_CALC_AGING_REPORT_FROM_TXN_DATE;
inline constexpr std::string_view PREFS_TIME_SHOW_BILL_RATE_TO_ALL = ZKP_V3_PREFS_TIME_SHOW_BILL_RATE_TO_ALL;
inline constexpr std::string_view PREFS_TIME_MARK_ENTRIES_BILLABLE = ZKP_V3_PREFS_TIME_MARK_ENTRIES_BILLABLE;
inline constexpr std::string_view PREFS_TIME_WORK_WEEK_START_DAY = ZKP_V3_PREFS_TIME_WORK_WEEK_START_DAY;
inline constexpr std::string_view PREFS_TIME_USE_SERVICES = ZKP_V3_PREFS_TIME_USE_SERVICES;
inline constexpr std::string_view PREFS_TIME_BILL_CUSTOMERS = ZKP_V3_PREFS_TIME_BILL_CUSTOMERS;

// The boolean texts this class writes.
inline constexpr std::string_view ZKP_V3_TRUE = "true";
inline constexpr std::string_view ZKP_V3_FALSE = "false";

// The company's preference set: the service's whole V3 Preferences object held as a JSON document and
// read and written through dotted key paths ("CurrencyPrefs.HomeCurrency.value"), name/value entries of
// "OtherPrefs.NameValue" and custom-field settings (a section path leading to a list of groups, each with a
// "CustomField" list of entries). The object-valued defaults are plain references that the data layer
// sets; nothing here derives them from the document.
//
// Server text never fails loudly: a path that leads nowhere, a member of another kind or a document that
// does not parse reads as nothing, false or 0.
class ZKPCompanyPreferences : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;

    ZKPCompanyPreferences() = default;

    // ---- The document
    // Replaces the whole document with the parsed object; missing text, text that is no JSON object and
    // invalid text leave it empty.
    void setJsonData(const OptionalString& text);
    // The document itself.
    base::Dictionary& json() { return json_; }
    const base::Dictionary& json() const { return json_; }
    void setJson(base::Dictionary json) { json_ = std::move(json); }

    // The value's text form (a text as is, a number as its decimal text, a JSON boolean "1" or "0"); nothing
    // when the path leads nowhere or to an object, a list or null.
    OptionalString stringValue(std::string_view key) const;
    // White space, a sign and zeros skipped, then Y, y, T, t or 1-9; false without a value.
    bool boolValue(std::string_view key) const;
    // An RFC 3339 date-time, or a day "yyyy-MM-dd" as 12:00 UTC of that day; nothing otherwise.
    std::optional<base::Date> dateValue(std::string_view key) const;
    // The value when it is a number (JSON booleans included).
    std::optional<base::Value> numberValue(std::string_view key) const;

    // Writes the text at the path, creating the objects on the way; no text removes the last member. The
    // seven reference keys (default terms, default item and its second name, tax group code, the three
    // uncategorized accounts) are never written: they follow the object-valued defaults.
    void setStringValue(const OptionalString& value, std::string_view key);
    // The text "true" or "false".
    void setBoolValue(bool value, std::string_view key);
    // "yyyy-MM-dd'T'HH:mm:ssZ" in the system time zone (offset without a colon, "+0100"); no date removes
    // the member.
    void setDateValue(const std::optional<base::Date>& value, std::string_view key);
    // The number at the path; no number (or a value that is not a number) writes nothing.
    void setNumberValue(const std::optional<base::Value>& value, std::string_view key);

    // Case-insensitive searches anywhere in the text: a date-time ending in Z, or an offset such as "+01:00"
    // or "+0100"; a date "yyyy-MM-dd"; the whole text an optionally signed number with at most one "." or
    // "," separator.
    static bool isStringADateTimeValue(std::string_view text);
    static bool isStringADateValue(std::string_view text);
    static bool isStringANumberValue(std::string_view text);

    // ---- Name/value entries and custom fields
    // The "OtherPrefs.NameValue" list, created when missing (an existing "OtherPrefs" object keeps its other
    // members).
    base::Array& createOtherPrefs();
    // The section's group list, created with two empty groups when missing or not a list (the objects on
    // the way are created too); null when the path runs through a member that is no object.
    base::Array* createCustomField(std::string_view section);
    // Reading takes the last group holding the name; writing changes the first entry of that name, else
    // appends to group 0 (enabled) or group 1 (label, order).
    bool customFieldEnabled(std::string_view name, std::string_view section) const;
    void setCustomFieldEnabled(std::string_view name, std::string_view section, bool value);
    OptionalString customFieldLabel(std::string_view name, std::string_view section) const;
    void setCustomFieldLabel(std::string_view name, std::string_view section, const OptionalString& value);
    // A number's integer value, or the whole-number part of a numeric text; 0 without an entry.
    std::int32_t customFieldOrder(std::string_view name, std::string_view section) const;
    void setCustomFieldOrder(std::string_view name, std::string_view section, std::int32_t value);

    // ---- Typed preferences over key paths
    bool usingSalesTax() const { return boolValue(PREFS_USING_SALES_TAX); }
    void setUsingSalesTax(bool v) { setBoolValue(v, PREFS_USING_SALES_TAX); }
    bool discountEnabled() const { return boolValue(PREFS_DISCOUNT_ENABLED); }
    void setDiscountEnabled(bool v) { setBoolValue(v, PREFS_DISCOUNT_ENABLED); }
    bool estimateEnabled() const { return boolValue(PREFS_ESTIMATES_ENABLED); }
    void setEstimateEnabled(bool v) { setBoolValue(v, PREFS_ESTIMATES_ENABLED); }
    bool shippingEnabled() const { return boolValue(PREFS_SHIPPING_ENABLED); }
    void setShippingEnabled(bool v) { setBoolValue(v, PREFS_SHIPPING_ENABLED); }
    bool depositEnabled() const { return boolValue(PREFS_DEPOSIT_ENABLED); }
    void setDepositEnabled(bool v) { setBoolValue(v, PREFS_DEPOSIT_ENABLED); }
    bool ovrSupportEnabled() const { return boolValue(PREFS_OVR_SUPPORT_ENABLED); }
    void setOvrSupportEnabled(bool v) { setBoolValue(v, PREFS_OVR_SUPPORT_ENABLED); }
    bool itemsEnabledForSales() const { return boolValue(PREFS_PRODUCTS_AND_SERVICES_FOR_SALES); }
    void setItemsEnabledForSales(bool v) { setBoolValue(v, PREFS_PRODUCTS_AND_SERVICES_FOR_SALES); }
    bool itemsEnabledForPurchase() const { return boolValue(PREFS_PRODUCTS_AND_SERVICES_FOR_PURCHASE); }
    void setItemsEnabledForPurchase(bool v) { setBoolValue(v, PREFS_PRODUCTS_AND_SERVICES_FOR_PURCHASE); }
    bool billableExpensesTrackingEnabled() const { return boolValue(PREFS_VENDOR_AND_PURCHASES_BILLABLE_EXPENSES_TRACKING); }
    void setBillableExpensesTrackingEnabled(bool v) { setBoolValue(v, PREFS_VENDOR_AND_PURCHASES_BILLABLE_EXPENSES_TRACKING); }
    bool purchaseTrackingByCustomerEnabled() const { return boolValue(PREFS_VENDOR_AND_PURCHASES_TRACKING_FOR_CUSTOMER); }
    void setPurchaseTrackingByCustomerEnabled(bool v) { setBoolValue(v, PREFS_VENDOR_AND_PURCHASES_TRACKING_FOR_CUSTOMER); }
    bool multiCurrencyEnabled() const { return boolValue(PREFS_MULTI_CURRENCY_ENABLED); }
    void setMultiCurrencyEnabled(bool v) { setBoolValue(v, PREFS_MULTI_CURRENCY_ENABLED); }
    bool isQuantityWithPriceAndRate() const { return boolValue(PREFS_QUANTITY_WITH_PRICE_AND_RATE); }
    void setIsQuantityWithPriceAndRate(bool v) { setBoolValue(v, PREFS_QUANTITY_WITH_PRICE_AND_RATE); }
    bool customTxnNumbersEnabled() const { return boolValue(PREFS_CUSTOM_TXN_NUMBERS_ENABLED); }
    void setCustomTxnNumbersEnabled(bool v) { setBoolValue(v, PREFS_CUSTOM_TXN_NUMBERS_ENABLED); }
    bool serviceDatesEnabled() const { return boolValue(PREFS_SERVICE_DATES_ENABLED); }
    void setServiceDatesEnabled(bool v) { setBoolValue(v, PREFS_SERVICE_DATES_ENABLED); }
    bool eTransactionPaymentEnabled() const { return boolValue(PREFS_ETRANSACTION_PAYMENT_ENABLED); }
    void setETransactionPaymentEnabled(bool v) { setBoolValue(v, PREFS_ETRANSACTION_PAYMENT_ENABLED); }
    bool eTransactionAttachPDF() const { return boolValue(PREFS_ETRANSACTION_ATTACH_PDF); }
    void setETransactionAttachPDF(bool v) { setBoolValue(v, PREFS_ETRANSACTION_ATTACH_PDF); }
    bool trackQuantityOnHand() const { return boolValue(PREFS_TRACK_QUANTITY_ON_HAND); }
    void setTrackQuantityOnHand(bool v) { setBoolValue(v, PREFS_TRACK_QUANTITY_ON_HAND); }
    bool departmentTrackingEnabled() const { return boolValue(PREFS_TRACK_DEPARTMENTS); }
    void setDepartmentTrackingEnabled(bool v) { setBoolValue(v, PREFS_TRACK_DEPARTMENTS); }
    bool classTrackingPerTxn() const { return boolValue(PREFS_CLASS_TRACKING_PER_TXN); }
    void setClassTrackingPerTxn(bool v) { setBoolValue(v, PREFS_CLASS_TRACKING_PER_TXN); }
    bool classTrackingPerTxnLineItem() const { return boolValue(PREFS_CLASS_TRACKING_PER_TXN_LINE); }
    void setClassTrackingPerTxnLineItem(bool v) { setBoolValue(v, PREFS_CLASS_TRACKING_PER_TXN_LINE); }

    OptionalString defaultCustomerMessage() const { return stringValue(PREFS_DEFAULT_CUSTOMER_MESSAGE); }
    void setDefaultCustomerMessage(const OptionalString& v) { setStringValue(v, PREFS_DEFAULT_CUSTOMER_MESSAGE); }
    // A currency code.
    OptionalString homeCurrency() const { return stringValue(PREFS_HOME_CURRENCY); }
    void setHomeCurrency(const OptionalString& v) { setStringValue(v, PREFS_HOME_CURRENCY); }
    OptionalString estimateMessage() const { return stringValue(PREFS_ESTIMATE_MESSAGE); }
    void setEstimateMessage(const OptionalString& v) { setStringValue(v, PREFS_ESTIMATE_MESSAGE); }
    OptionalString customerTerminology() const { return stringValue(PREFS_CUSTOMER_TERMINOLOGY); }
    void setCustomerTerminology(const OptionalString& v) { setStringValue(v, PREFS_CUSTOMER_TERMINOLOGY); }
    OptionalString departmentTerminology() const { return stringValue(PREFS_DEPARTMENT_TERMINOLOGY); }
    void setDepartmentTerminology(const OptionalString& v) { setStringValue(v, PREFS_DEPARTMENT_TERMINOLOGY); }
    OptionalString eTransactionEnabledStatus() const { return stringValue(PREFS_ETRANSACTION_ENABLED_STATUS); }
    void setETransactionEnabledStatus(const OptionalString& v) { setStringValue(v, PREFS_ETRANSACTION_ENABLED_STATUS); }
    OptionalString emailInvoiceMessageSubject() const { return stringValue(PREFS_EMAIL_INVOICE_MESSAGE_SUBJECT); }
    void setEmailInvoiceMessageSubject(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_INVOICE_MESSAGE_SUBJECT); }
    OptionalString emailInvoiceMessageMessage() const { return stringValue(PREFS_EMAIL_INVOICE_MESSAGE_MESSAGE); }
    void setEmailInvoiceMessageMessage(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_INVOICE_MESSAGE_MESSAGE); }
    OptionalString emailEstimateMessageSubject() const { return stringValue(PREFS_EMAIL_ESTIMATE_MESSAGE_SUBJECT); }
    void setEmailEstimateMessageSubject(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_ESTIMATE_MESSAGE_SUBJECT); }
    OptionalString emailEstimateMessageMessage() const { return stringValue(PREFS_EMAIL_ESTIMATE_MESSAGE_MESSAGE); }
    void setEmailEstimateMessageMessage(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_ESTIMATE_MESSAGE_MESSAGE); }
    OptionalString emailSalesReceiptMessageSubject() const { return stringValue(PREFS_EMAIL_SALESRECEIPT_MESSAGE_SUBJECT); }
    void setEmailSalesReceiptMessageSubject(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_SALESRECEIPT_MESSAGE_SUBJECT); }
    OptionalString emailSalesReceiptMessageMessage() const { return stringValue(PREFS_EMAIL_SALESRECEIPT_MESSAGE_MESSAGE); }
    void setEmailSalesReceiptMessageMessage(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_SALESRECEIPT_MESSAGE_MESSAGE); }
    OptionalString emailStatementMessageSubject() const { return stringValue(PREFS_EMAIL_STATEMENT_MESSAGE_SUBJECT); }
    void setEmailStatementMessageSubject(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_STATEMENT_MESSAGE_SUBJECT); }
    OptionalString emailStatementMessageMessage() const { return stringValue(PREFS_EMAIL_STATEMENT_MESSAGE_MESSAGE); }
    void setEmailStatementMessageMessage(const OptionalString& v) { setStringValue(v, PREFS_EMAIL_STATEMENT_MESSAGE_MESSAGE); }
    OptionalString reportBasis() const { return stringValue(PREFS_REPORT_REPORTBASIS); }
    void setReportBasis(const OptionalString& v) { setStringValue(v, PREFS_REPORT_REPORTBASIS); }

    // ---- Name/value preferences
    // Always true while the demonstration company runs.
    bool isSFCEnabled() const;
    void setIsSFCEnabled(bool v) { setOtherPrefsBool(PREFS_SFC_ENABLED, v); }
    // A downloaded bank transaction's description is copied to its memo.
    bool shouldCopyDTXTransactionDescriptionToMemo() const { return otherPrefsBool(ZKP_V3_PREFS_DTX_COPY_MEMO); }
    void setShouldCopyDTXTransactionDescriptionToMemo(bool v) { setOtherPrefsBool(ZKP_V3_PREFS_DTX_COPY_MEMO, v); }
    OptionalString displayDateFormatName() const { return otherPrefsText(PREFS_DATE_FORMAT); }
    void setDisplayDateFormatName(const OptionalString& v) { setOtherPrefsText(PREFS_DATE_FORMAT, v); }
    OptionalString displayNumberFormatName() const { return otherPrefsText(PREFS_NUMBER_FORMAT); }
    void setDisplayNumberFormatName(const OptionalString& v) { setOtherPrefsText(PREFS_NUMBER_FORMAT, v); }

    // ---- Custom-field preferences of sales forms
    bool customField1Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField1Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    bool customField2Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField2Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    bool customField3Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField3Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_SALES_USE_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    OptionalString customField1Label() const { return customFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField1Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    OptionalString customField2Label() const { return customFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField2Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    OptionalString customField3Label() const { return customFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField3Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_SALES_NAME_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    std::int32_t customField1Order() const { return customFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField1Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM1, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    std::int32_t customField2Order() const { return customFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField2Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM2, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }
    std::int32_t customField3Order() const { return customFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD); }
    void setCustomField3Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_SALES_ORDER_CUSTOM3, ZKP_V3_PREFS_SALES_CUSTOM_FIELD, v); }

    // ---- Custom-field preferences of purchase forms
    bool purchaseCustomField1Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField1Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    bool purchaseCustomField2Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField2Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    bool purchaseCustomField3Enabled() const { return customFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField3Enabled(bool v) { setCustomFieldEnabled(ZKP_V3_PREFS_PURCHASE_USE_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    OptionalString purchaseCustomField1Label() const { return customFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField1Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    OptionalString purchaseCustomField2Label() const { return customFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField2Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    OptionalString purchaseCustomField3Label() const { return customFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField3Label(const OptionalString& v) { setCustomFieldLabel(ZKP_V3_PREFS_PURCHASE_NAME_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    std::int32_t purchaseCustomField1Order() const { return customFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField1Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM1, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    std::int32_t purchaseCustomField2Order() const { return customFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField2Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM2, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }
    std::int32_t purchaseCustomField3Order() const { return customFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD); }
    void setPurchaseCustomField3Order(std::int32_t v) { setCustomFieldOrder(ZKP_V3_PREFS_PURCHASE_ORDER_CUSTOM3, ZKP_V3_PREFS_PURCHASE_CUSTOM_FIELD, v); }

    // ---- Object-valued defaults and plain fields
    // Days until bills are due (a v2 preference, not in the document).
    std::int32_t daysBillsAreDue() const { return daysBillsAreDue_; }
    void setDaysBillsAreDue(std::int32_t v) { daysBillsAreDue_ = v; }
    const std::shared_ptr<ZKPSalesTax>& defaultSalesTax() const { return defaultSalesTax_; }
    void setDefaultSalesTax(std::shared_ptr<ZKPSalesTax> v) { defaultSalesTax_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCode>& defaultSalesTaxCode() const { return defaultSalesTaxCode_; }
    void setDefaultSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { defaultSalesTaxCode_ = std::move(v); }
    const std::shared_ptr<ZKPTerms>& defaultSalesTerms() const { return defaultSalesTerms_; }
    void setDefaultSalesTerms(std::shared_ptr<ZKPTerms> v) { defaultSalesTerms_ = std::move(v); }
    const std::shared_ptr<ZKPItem>& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::shared_ptr<ZKPItem> v) { defaultItem_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& uncategorizedAssetAccount() const { return uncategorizedAssetAccount_; }
    void setUncategorizedAssetAccount(std::shared_ptr<ZKPAccount> v) { uncategorizedAssetAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& uncategorizedIncomeAccount() const { return uncategorizedIncomeAccount_; }
    void setUncategorizedIncomeAccount(std::shared_ptr<ZKPAccount> v) { uncategorizedIncomeAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& uncategorizedExpenseAccount() const { return uncategorizedExpenseAccount_; }
    void setUncategorizedExpenseAccount(std::shared_ptr<ZKPAccount> v) { uncategorizedExpenseAccount_ = std::move(v); }

    // ---- Department terminology (ZKPCompanyPreferences+DepartmentTerminology.cpp): the company's word for
    // departments as localized labels.
    // "Business" 0, "Department" 1, "Division" 2, "Property" 4, "Store" 5, "Territory" 6, compared exactly;
    // anything else (a missing word included) 3, location.
    std::int64_t departmentTerminologyType() const;
    std::string localizedDepartmentTerminology(bool plural) const;
    // The singular form (the name lacks the t of "Department").
    std::string localizedDeparmentTerminology() const { return localizedDepartmentTerminology(false); }
    std::string localizedSubDepartmentTerminology() const;
    std::string localizedDepartmentNameTerminology() const;
    std::string localizedDepartmentEmptyStateTerminology() const;
    std::string localizedDepartmentCreateTerminology() const;

    // ---- Derived operations
    // The status equals "Enabled" ignoring case.
    bool eTransactionEnabled() const;
    // The invoice's texts for a ZKPInvoice (or subclass), the estimate's for a ZKPEstimate, the sales
    // receipt's for a ZKPSalesReceipt; nothing for any other transaction. Statement texts are never chosen.
    OptionalString defaultEmailSubjectForTransaction(const base::Object& transaction) const;
    OptionalString defaultEmailMessageForTransaction(const base::Object& transaction) const;
    // The invoice, estimate and sales receipt subjects within the subject limit of
    // "companyPreferencesValidator" (310), then their messages within the message limit (311).
    [[nodiscard]] ZKPValidationResult validateCompanyPreferences() const;

    // The document's top-level members, then the ids of the default tax code and the default sales terms
    // (when set) at their reference paths; the ids are written into the document as well, which the body
    // mirrors.
    void toV3Map(base::Dictionary& body) const override;
    // The identity, daysBillsAreDue, copies of the defaults but the sales tax, and the document through its
    // compact JSON text, so that the copy shares nothing with the source.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    bool otherPrefsBool(std::string_view name) const;
    void setOtherPrefsBool(std::string_view name, bool value);
    OptionalString otherPrefsText(std::string_view name) const;
    void setOtherPrefsText(std::string_view name, const OptionalString& value);
    // The value of the first name/value entry of that name.
    const base::Value* otherPrefsValue(std::string_view name) const;
    void setOtherPrefsValue(std::string_view name, base::Value value);
    void writeKeyPath(std::string_view key, std::optional<base::Value> value);

    // Written by toV3Map, which mirrors the reference ids into it.
    mutable base::Dictionary json_;
    std::int32_t daysBillsAreDue_ = 0;
    std::shared_ptr<ZKPSalesTax> defaultSalesTax_;
    std::shared_ptr<ZKPSalesTaxCode> defaultSalesTaxCode_;
    std::shared_ptr<ZKPTerms> defaultSalesTerms_;
    std::shared_ptr<ZKPItem> defaultItem_;
    std::shared_ptr<ZKPAccount> uncategorizedAssetAccount_;
    std::shared_ptr<ZKPAccount> uncategorizedIncomeAccount_;
    std::shared_ptr<ZKPAccount> uncategorizedExpenseAccount_;
};
