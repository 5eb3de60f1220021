/*
 * Fixes the text of the keys, and of a few set values, in the V3 transaction JSON bodies, so that
 * code on either side of a body shares one spelling. A plain name is a single member, while a
 * dotted one is a path through nested objects that ends at the member concerned. Keys for lines,
 * tax detail and links are relative to the object they belong to, not to the whole body. Each view
 * points at a string literal, which lives as long as the program, so the constants can be kept or
 * passed by value without copying text.
 */
#pragma once

#include <string_view>

// Member names of the V3 transaction bodies: lines, tax lines and links.
inline constexpr std::string_view ZKP_V3_AMOUNT = "Amount";
// The value under this key says which kind of line it is and so which detail object to look for
// beside it.
inline constexpr std::string_view ZKP_V3_DETAIL_TYPE = "DetailType";
inline constexpr std::string_view ZKP_V3_LINE_NUMBER = "LineNum";

// Tax lines.
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL = "TaxLineDetail";
// Three steps deep: "value" inside "TaxRateRef" inside "TaxLineDetail". The first step has to stay
// equal to ZKP_V3_TAX_LINE_DETAIL, because each path spells it out again instead of being built
// from it.
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL_TAX_RATE_REF = "TaxLineDetail.TaxRateRef.value";
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL_PERCENT_BASED = "TaxLineDetail.PercentBased";
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL_TAX_PERCENT = "TaxLineDetail.TaxPercent";
// The words of the member stand in another order than in the constant's name, so the key cannot be
// derived from the name.
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL_NET_TAXABLE_AMOUNT = "TaxLineDetail.NetAmountTaxable";
inline constexpr std::string_view ZKP_V3_TAX_LINE_DETAIL_TAX_DELTA = "TaxLineDetail.TaxDelta";

// Item lines.
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL = "SalesItemLineDetail";
// A reference is an object with its id under "value". Stopping the path at "ItemRef" would address
// the object and not the id.
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_ITEMREF = "SalesItemLineDetail.ItemRef.value";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_QTY = "SalesItemLineDetail.Qty";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_UNITPRICE = "SalesItemLineDetail.UnitPrice";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_GROSSRATE = "SalesItemLineDetail.GrossRate";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_TAX_CODE_REF = "SalesItemLineDetail.TaxCodeRef.value";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_TAX_INCLUSIVE_AMT =
    "SalesItemLineDetail.TaxInclusiveAmt";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_SERVICE_DATE = "SalesItemLineDetail.ServiceDate";
inline constexpr std::string_view ZKP_V3_SALES_ITEM_LINE_DETAIL_CLASS_REF = "SalesItemLineDetail.ClassRef.value";

// The pseudo tax codes of the 2012 US tax model.
inline constexpr std::string_view ZKP_V3_PSUEDO_TAXABLE_CODE_ID = "TAX";
// "TAX" and "NON" are ids to put under a tax code reference, not member names. They are letters,
// so code that handles tax code ids must not expect digits.
inline constexpr std::string_view ZKP_V3_PSUEDO_NON_TAXABLE_CODE_ID = "NON";

// Description-only lines.
inline constexpr std::string_view ZKP_V3_DESCRIPTION_ONLY_LINE = "DescriptionOnly";
// This differs from the text of ZKP_V3_DESCRIPTION_ONLY_LINE, so neither string can stand in for
// the other.
inline constexpr std::string_view ZKP_V3_DESCRIPTION_LINE_DETAIL = "DescriptionLineDetail";
inline constexpr std::string_view ZKP_V3_DESCRIPTION_LINE_DETAIL_TAX_CODE_REF = "DescriptionLineDetail.TaxCodeRef.value";
inline constexpr std::string_view ZKP_V3_DESCRIPTION_LINE_DETAIL_SERVICE_DATE = "DescriptionLineDetail.ServiceDate";

// Links to other transactions.
inline constexpr std::string_view ZKP_V3_LINKED_TXN_LIST = "LinkedTxn";
// Relative to one entry of the "LinkedTxn" list, as are the type and line id below.
inline constexpr std::string_view ZKP_V3_LINKED_TXN_ID = "TxnId";
inline constexpr std::string_view ZKP_V3_LINKED_TXN_TYPE = "TxnType";
inline constexpr std::string_view ZKP_V3_LINKED_TXN_LINE_ID = "TxnLineId";

// The header of every transaction.
inline constexpr std::string_view ZKP_V3_TXN_DATE = "TxnDate";
inline constexpr std::string_view ZKP_V3_TOTAL = "TotalAmt";
// The customer memo is an object with its text one level down, while "PrivateNote" is a direct
// member of the transaction.
inline constexpr std::string_view ZKP_V3_MEMO_VALUE = "CustomerMemo.value";
inline constexpr std::string_view ZKP_V3_PRIVATE_NOTE = "PrivateNote";
inline constexpr std::string_view ZKP_V3_CLASS_REF_VALUE = "ClassRef.value";
inline constexpr std::string_view ZKP_V3_DEPARTMENT_REF_VALUE = "DepartmentRef.value";
inline constexpr std::string_view ZKP_V3_EXCHANGE_RATE = "ExchangeRate";
inline constexpr std::string_view ZKP_V3_DOC_NUMBER = "DocNumber";
inline constexpr std::string_view ZKP_V3_AUTO_DOC_NUMBER = "AutoDocNumber";
// "CurrencyRef.value" (ZKP_V3_CURRENCY_REF_VALUE) is declared with the account.

// The tax part of a taxable transaction's body.
inline constexpr std::string_view ZKP_V3_LINE = "Line";
inline constexpr std::string_view ZKP_V3_PRINT_STATUS = "PrintStatus";
inline constexpr std::string_view ZKP_V3_TXN_TAX_DETAIL = "TxnTaxDetail";
// "TotalTax" and "TaxLine" carry no "TxnTaxDetail" prefix: they are keys of the object under that
// member and would not be found at the top of the body.
inline constexpr std::string_view ZKP_V3_TOTAL_TAX = "TotalTax";
inline constexpr std::string_view ZKP_V3_TAX_LINE = "TaxLine";
inline constexpr std::string_view ZKP_V3_GLOBAL_TAX_CALCULATION = "GlobalTaxCalculation";
// This and the next two are values for "GlobalTaxCalculation", not keys.
inline constexpr std::string_view ZKP_V3_TAX_EXCLUDED = "TaxExcluded";
inline constexpr std::string_view ZKP_V3_TAX_INCLUSIVE = "TaxInclusive";
inline constexpr std::string_view ZKP_V3_NOT_APPLICABLE = "NotApplicable";
inline constexpr std::string_view ZKP_V3_SUBTOTAL_LINE_DETAIL = "SubTotalLineDetail";

// The sales layer's body: customer, shipping, e-mail, custom fields, discount and shipping lines, tax detail.
// ("PaymentMethodRef.value" and "Balance" are declared with the customer, "SHIPPING_ITEM_ID" with the item.)
inline constexpr std::string_view ZKP_V3_CUSTOMER_REF_VALUE = "CustomerRef.value";
inline constexpr std::string_view ZKP_V3_APPLY_TAX_AFTER_DISCOUNT = "ApplyTaxAfterDiscount";
inline constexpr std::string_view ZKP_V3_TRACKING_NUMBER = "TrackingNum";
inline constexpr std::string_view ZKP_V3_PAYMENT_REF_NUM = "PaymentRefNum";
inline constexpr std::string_view ZKP_V3_SHIP_DATE = "ShipDate";
inline constexpr std::string_view ZKP_V3_SHIPPING_METHOD_REF_VALUE = "ShipMethodRef.value";
inline constexpr std::string_view ZKP_V3_TRANSACTION_EMAIL_ADDRESS = "BillEmail.Address";
inline constexpr std::string_view ZKP_V3_EMAIL_STATUS = "EmailStatus";
inline constexpr std::string_view ZKP_V3_CUSTOM_FIELD_ARRAY = "CustomField";
inline constexpr std::string_view ZKP_V3_DUE_DATE = "DueDate";
inline constexpr std::string_view ZKP_V3_DISCOUNT_LINE_DETAIL = "DiscountLineDetail";
// The flag decides how the discount is expressed; the percentage below has a meaning only when it
// is true.
inline constexpr std::string_view ZKP_V3_DISCOUNT_LINE_DETAIL_PERCENT_BASED = "DiscountLineDetail.PercentBased";
inline constexpr std::string_view ZKP_V3_DISCOUNT_LINE_DETAIL_PERCENT = "DiscountLineDetail.DiscountPercent";
// Also relative to the "TxnTaxDetail" object, as the missing prefix shows.
inline constexpr std::string_view ZKP_V3_TXN_TAX_CODE_REF_VALUE = "TxnTaxCodeRef.value";

// Payments: the vendor, the bill payment's pay type with its account paths, the paid invoice's type.
inline constexpr std::string_view ZKP_V3_VENDOR_REF_VALUE = "VendorRef.value";
inline constexpr std::string_view ZKP_V3_AP_ACCOUNT_REF_VALUE = "APAccountRef.value";
inline constexpr std::string_view ZKP_V3_PAY_TYPE = "PayType";
// "Check" and "CreditCard" are the values of "PayType". Each goes with its own account path below:
// "Check" with the bank account, "CreditCard" with the card account.
inline constexpr std::string_view ZKP_V3_PURCHASE_CHECK_TYPE = "Check";
inline constexpr std::string_view ZKP_V3_PURCHASE_CARD_TYPE = "CreditCard";
inline constexpr std::string_view ZKP_V3_CHECK_PAYMENT_BANK_ACCOUNT_REF_VALUE = "CheckPayment.BankAccountRef.value";
inline constexpr std::string_view ZKP_V3_CREDIT_CARD_PAYMENT_ACCOUNT_REF_VALUE = "CreditCardPayment.CCAccountRef.value";
// A value for the "TxnType" of a link, not a key.
inline constexpr std::string_view ZKP_V3_INVOICE = "Invoice";
