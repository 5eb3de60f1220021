/*
 * Gives the tax product service's JSON vocabulary, and the names of the display date formats, as
 * compile-time string views over literals. The literals live for the whole program, so a view can
 * be kept, compared or passed around without copying and without depending on initialization
 * order. Being inline, each constant is a single object shared by the source files that include
 * the header. JSON member names are case-sensitive and matched character by character, so changing
 * a text here changes what is sent or recognised, while renaming a constant does not.
 */
#pragma once

#include <string_view>

// The member names and fixed values of the tax product service's JSON.

inline constexpr std::string_view ZKP_TAXPS_V1_SUCCESS = "success";
// A view carries its length and does not convert to std::string implicitly, so a place that needs
// an owned string has to build one, as in std::string(ZKP_TAXPS_V1_MESSAGE).
inline constexpr std::string_view ZKP_TAXPS_V1_MESSAGE = "message";
inline constexpr std::string_view ZKP_TAXPS_V1_RESULT = "result";
inline constexpr std::string_view ZKP_TAXPS_V1_ERROR = "error";
inline constexpr std::string_view ZKP_TAXPS_V1_STATUS = "status";
inline constexpr std::string_view ZKP_TAXPS_V1_UNCHANGED = "unchanged";
inline constexpr std::string_view ZKP_TAXPS_V1_EDIT_SEQUENCE = "editSequence";
inline constexpr std::string_view ZKP_TAXPS_V1_M_NAME = "mName";
inline constexpr std::string_view ZKP_TAXPS_V1_M_MNEMONIC = "mMnemonic";
inline constexpr std::string_view ZKP_TAXPS_V1_M_ID = "mId";
// The text is all capitals, unlike the camel-case member names around it; an equality test against
// "liability" or "Liability" fails.
inline constexpr std::string_view ZKP_TAXPS_V1_LIABILITY = "LIABILITY";
inline constexpr std::string_view ZKP_TAXPS_V1_CONFIG_TYPE = "configType";
inline constexpr std::string_view ZKP_TAXPS_V1_USER_DEFINED = "USER_DEFINED";
inline constexpr std::string_view ZKP_TAXPS_V1_APPLICABLE_TAX_AGENCIES = "applicableTaxAgencies";
inline constexpr std::string_view ZKP_TAXPS_V1_ZKW_COMPANY_COUNTRY = "zkwCompanyCountry";
inline constexpr std::string_view ZKP_TAXPS_V1_ZKW_COMPANY_STATE = "zkwCompanyState";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_AGENCIES = "taxAgencies";
// Differs from the shorter "agencyId" further down. The two texts are separate members, and
// looking up one does not find the other.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_AGENCY_ID = "taxAgencyId";
inline constexpr std::string_view ZKP_TAXPS_V1_FREQUENCY = "frequency";
// Singular and without a prefix, whereas the similar flag below is spelt "isTaxOnSales". Swapping
// the two constants compiles without complaint but addresses another member.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_ON_SALE = "taxOnSale";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_ON_PURCHASE = "taxOnPurchase";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_ON_PURCHASE_RECLAIMABLE = "taxOnPurchaseReclaimable";
// Three basis members exist side by side: "taxBasisType", "basisType" and "reportBasisType". They
// are not aliases, so the one chosen has to match the JSON object being built or read.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_BASIS_TYPE = "taxBasisType";
inline constexpr std::string_view ZKP_TAXPS_V1_BASIS_TYPE = "basisType";
// Capitalised only at the start, unlike fixed texts such as "USER_DEFINED"; a comparison must keep
// this case.
inline constexpr std::string_view ZKP_TAXPS_V1_ACCRUAL = "Accrual";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_ID_NUMBER = "taxIdNumber";
inline constexpr std::string_view ZKP_TAXPS_V1_ADNL_TAX_ID_NUMBER = "adnlTaxIdNumber";
// The constant leaves out the TAX that its text has: AGENCY_CODE stands for "taxAgencyCode", and
// AGENCY_NAME below for "taxAgencyName". Search for the text as well as the constant when tracing
// a member.
inline constexpr std::string_view ZKP_TAXPS_V1_AGENCY_CODE = "taxAgencyCode";
inline constexpr std::string_view ZKP_TAXPS_V1_AGENCY_NAME = "taxAgencyName";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_NAME = "taxName";
inline constexpr std::string_view ZKP_TAXPS_V1_PERIOD_START_DATE = "periodStartDate";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_ID = "taxRateId";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_CODE = "taxRateCode";
// Entirely lower case, and distinct from "taxRates" below; normalising it to camel case would make
// it a different member name.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATES_LIST = "alltaxrateslist";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_AGENCY = "taxAgency";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_REPORTING_ACCOUNT_TYPE = "taxReportingAccountType";
// The line, its "Id" form, its "Type" form and the plural "taxReturnLines" differ only in their
// endings, so check the ending when picking one.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RETURN_LINE = "taxReturnLine";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RETURN_LINE_ID = "taxReturnLineId";
inline constexpr std::string_view ZKP_TAXPS_V1_NET_TXN_AMT_RETURN_LINE = "netTxnAmtReturnLine";
inline constexpr std::string_view ZKP_TAXPS_V1_NET_TXN_AMT_RETURN_LINE_ID = "netTxnAmtReturnLineId";
// This text and TIME_OF_PURCHASE are capitals with underscores, while the similarly named
// constants ending in _RATES hold camel-case texts, "timeOfSaleRates" and "timeOfPurchaseRates".
inline constexpr std::string_view ZKP_TAXPS_V1_TIME_OF_SALE = "TIME_OF_SALE";
inline constexpr std::string_view ZKP_TAXPS_V1_TIME_OF_PURCHASE = "TIME_OF_PURCHASE";
inline constexpr std::string_view ZKP_TAXPS_V1_LINE_NAME = "lineName";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RETURN_LINE_TYPE = "taxReturnLineType";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RETURN_LINES = "taxReturnLines";
inline constexpr std::string_view ZKP_TAXPS_V1_LINE_DESCRIPTION = "lineDescription";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_CODE = "taxCode";
inline constexpr std::string_view ZKP_TAXPS_V1_CURRENT_EFFECTIVE_DATE = "currentEffectiveDate";
inline constexpr std::string_view ZKP_TAXPS_V1_CURRENT_TAX_CODE = "currentTaxCode";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_HISTORY = "taxRateHistory";
inline constexpr std::string_view ZKP_TAXPS_V1_TIME_OF_SALE_RATES = "timeOfSaleRates";
inline constexpr std::string_view ZKP_TAXPS_V1_TIME_OF_PURCHASE_RATES = "timeOfPurchaseRates";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE = "taxRate";
inline constexpr std::string_view ZKP_TAXPS_V1_AGENCY_ID = "agencyId";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_CODE_NAME = "taxCodeName";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_DESCRIPTION = "taxRateDescription";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_ACCOUNT_TYPE_ID = "taxRateAccountTypeId";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_APPLICABLE_ON = "taxRateApplicableOn";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_NAME = "taxRateName";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_VALUE = "taxRateValue";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_CODE_ID = "taxCodeId";
inline constexpr std::string_view ZKP_TAXPS_V1_FILING_FREQUENCY = "filingFrequency";
inline constexpr std::string_view ZKP_TAXPS_V1_IS_RECLAIM_TAX_ON_PURCHASE = "isReclaimTaxOnPurchase";
inline constexpr std::string_view ZKP_TAXPS_V1_IS_TAX_ON_PURCHASE = "isTaxOnPurchase";
inline constexpr std::string_view ZKP_TAXPS_V1_IS_TAX_ON_SALES = "isTaxOnSales";
inline constexpr std::string_view ZKP_TAXPS_V1_REPORT_BASIS_TYPE = "reportBasisType";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_AGENCY_DESCRIPTION = "taxAgencyDescription";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_REGISTRATION_NUMBER = "taxRegistrationNumber";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_CODE_DESCRIPTION = "taxCodeDescription";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATES = "taxRates";
// Separate from "taxRateOrder" on the next line, although both names speak of an order.
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_ON_TAX_ORDER = "taxOnTaxOrder";
inline constexpr std::string_view ZKP_TAXPS_V1_TAX_RATE_ORDER = "taxRateOrder";
inline constexpr std::string_view ZKP_TAXPS_V1_FROM_DATE = "fromDate";
inline constexpr std::string_view ZKP_TAXPS_V1_PURCHASE_RATE_VALUE = "purchaseRateValue";
inline constexpr std::string_view ZKP_TAXPS_V1_SALES_RATE_VALUE = "salesRateValue";
inline constexpr std::string_view ZKP_TAXPS_V1_SALES_TAX_RATES = "salesTaxRates";
inline constexpr std::string_view ZKP_TAXPS_V1_SAVED_TAX_CODE = "savedTaxCode";
inline constexpr std::string_view ZKP_TAXPS_V1_MARK_NEW_PANDS_TAXABLE = "markNewPandSTaxble";
inline constexpr std::string_view ZKP_TAXPS_V1_MARK_NEW_CUSTOMERS_TAXABLE = "markNewCustomersTaxable";
// Between the pieces of the US switch-on body and of the US edit's text body.
inline constexpr std::string_view ZKP_TAXPS_V1_VALUE_STRING_SEPARATOR = "##Value-String-Separator##";

// The company preference "DateFormat": the names of the display date formats.
inline constexpr std::string_view ZKP_V3_YYYY_MM_DD_SLASH = "Year Month Date separated by a slash";
// These format names are whole English phrases, not date patterns, so they cannot be handed to a
// date formatter as they are. The phrase has to be matched first and a pattern chosen from it:
// this one corresponds to MM/DD/YYYY, and its dash counterpart to MM-DD-YYYY.
inline constexpr std::string_view ZKP_V3_MM_DD_YYYY_SLASH = "Month Date Year separated by a slash";
inline constexpr std::string_view ZKP_V3_DD_MM_YYYY_SLASH = "Date Month Year separated by a slash";
inline constexpr std::string_view ZKP_V3_YYYY_MM_DD_DASH = "Year Month Date separated by a dash";
inline constexpr std::string_view ZKP_V3_MM_DD_YYYY_DASH = "Month Date Year separated by a dash";
inline constexpr std::string_view ZKP_V3_DD_MM_YYYY_DASH = "Date Month Year separated by a dash";
// The nine names combine three field orders with three separators, so a mapping that covers them
// needs nine cases; this one corresponds to YYYY.MM.DD.
inline constexpr std::string_view ZKP_V3_YYYY_MM_DD_DOT = "Year Month Date separated by a dot";
inline constexpr std::string_view ZKP_V3_MM_DD_YYYY_DOT = "Month Date Year separated by a dot";
inline constexpr std::string_view ZKP_V3_DD_MM_YYYY_DOT = "Date Month Year separated by a dot";
