#pragma once

#include <string_view>

#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

// Keys and fixed values of the bank-feed service's JSON, shared by the bank-feed readers and the service
// client; each is defined once (the reference keys come with the linked transaction reference).
inline constexpr std::string_view ZKP_NG_ERROR_CODE = "errorCode";
inline constexpr std::string_view ZKP_NG_ERROR_MSG = "errorMsg";
inline constexpr std::string_view ZKP_NG_DTX_SUCCESS = "success";
inline constexpr std::string_view ZKP_NG_DTX_FAILURE = "failure";
inline constexpr std::string_view ZKP_NG_DTX_VAV_ACCOUNTS = "vavAccounts";
inline constexpr std::string_view ZKP_NG_DTX_VAV_TXNS = "vavTxns";
inline constexpr std::string_view ZKP_NG_DTX_VAV_TXN_IDS = "vavTxnIds";
inline constexpr std::string_view ZKP_NG_DTX_VAV_TXN_ID = "vavTxnId";
inline constexpr std::string_view ZKP_NG_DTX_VAV_TXN_DATE = "vavTxnDate";
inline constexpr std::string_view ZKP_NG_DTX_DESCRIPTION = "description";
inline constexpr std::string_view ZKP_NG_DTX_ACCEPT_TYPE = "acceptType";
inline constexpr std::string_view ZKP_NG_DTX_ACCEPT_TYPE_ADD = "ADD";
inline constexpr std::string_view ZKP_NG_DTX_ACCEPT_TYPE_MATCH = "MATCH";
inline constexpr std::string_view ZKP_NG_DTX_ACCEPT_TYPE_TRANSFER = "TRANSFER";
inline constexpr std::string_view ZKP_NG_DTX_ADD_AS_ZKW_TXN = "addAsZkwTxn";
inline constexpr std::string_view ZKP_NG_DTX_ZKW_ACCOUNT_ID = "zkwAccountId";
inline constexpr std::string_view ZKP_NG_DTX_DETAILS = "details";
inline constexpr std::string_view ZKP_NG_DTX_TXN_MEMO = "txnMemo";
inline constexpr std::string_view ZKP_NG_DTX_DEPARTMENT_ID = "departmentId";
inline constexpr std::string_view ZKP_NG_DTX_CATEGORY_ID = "categoryId";
inline constexpr std::string_view ZKP_NG_DTX_CLASS_ID = "klassId";
inline constexpr std::string_view ZKP_NG_DTX_SELECTED_MATCHES = "selectedMatches";
inline constexpr std::string_view ZKP_NG_DTX_MATCHED_TXNS = "matchedTxns";
inline constexpr std::string_view ZKP_NG_DTX_TXN_SYNC_TOKEN = "txnSyncToken";
inline constexpr std::string_view ZKP_NG_DTX_LOW_DATE = "lowDate";
inline constexpr std::string_view ZKP_NG_DTX_HIGH_DATE = "highDate";
inline constexpr std::string_view ZKP_NG_DTX_EXCLUDE_AR = "excludeAR";
inline constexpr std::string_view ZKP_NG_DTX_TRUE = "true";
inline constexpr std::string_view ZKP_NG_DTX_FALSE = "false";
inline constexpr std::string_view ZKP_NG_DTX_ADDED_ZKW_TXNS = "addedZkwTxns";
inline constexpr std::string_view ZKP_NG_DTX_MATCHED_ZKW_TXNS = "matchedZkwTxns";
inline constexpr std::string_view ZKP_NG_DTX_DELETED_ZKW_TXNS = "deletedZkwTxns";
inline constexpr std::string_view ZKP_NG_DTX_UNMATCHED_ZKW_TXNS = "unmatchedZkwTxns";
inline constexpr std::string_view ZKP_NG_DTX_ZKW_ACCOUNT = "zkwAccount";
inline constexpr std::string_view ZKP_NG_DTX_OTHER_ZKW_ACCOUNT = "otherZkwAccount";
inline constexpr std::string_view ZKP_NG_DTX_CURRENCY_TYPE = "currencyType";
inline constexpr std::string_view ZKP_NG_DTX_ISO_CODE = "isoCode";
inline constexpr std::string_view ZKP_NG_DTX_EXCHANGE_RATE = "exchangeRate";
inline constexpr std::string_view ZKP_NG_DTX_HOME_AMOUNT = "homeAmount";
inline constexpr std::string_view ZKP_NG_DTX_IS_AR_PAID = "isARPaid";
inline constexpr std::string_view ZKP_NG_DTX_IS_AP_PAID = "isAPPaid";
inline constexpr std::string_view ZKP_NG_DTX_IS_DEPOSITED = "isDeposited";
inline constexpr std::string_view ZKP_NG_DTX_HOME_CURRENCY_MATCHING_TXNS = "homeCurrencyMatchingTxns";
inline constexpr std::string_view ZKP_NG_DTX_FOREIGN_CURRENCY_MATCHING_TXNS = "foreignCurrencyMatchingTxns";

// Accounts.
inline constexpr std::string_view ZKP_NG_LAST_UPDATE_TIME = "lastUpdateTime";
inline constexpr std::string_view ZKP_NG_DTX_FI_ID = "fiId";
inline constexpr std::string_view ZKP_NG_DTX_FI_NAME = "fiName";
inline constexpr std::string_view ZKP_NG_DTX_BANK_BALANCE = "bankBalance";
inline constexpr std::string_view ZKP_NG_DTX_NUM_TXN_TO_REVIEW = "numTxnToReview";
inline constexpr std::string_view ZKP_NG_DTX_UNMATCHED_COUNT = "unmatchedCount";
inline constexpr std::string_view ZKP_NG_DTX_PARTNER_ENABLED = "partnerEnabled";
inline constexpr std::string_view ZKP_NG_DTX_PARTNER_APP_LAUNCH_URL = "partnerAppLaunchUrl";
inline constexpr std::string_view ZKP_NG_DTX_PARTNER_APP_PURCHASE_URL = "partnerAppPurchaseUrl";
inline constexpr std::string_view ZKP_NG_DTX_PARTNER_APP_REQUEST_URL = "partnerAppRequestUrl";
inline constexpr std::string_view ZKP_NG_DTX_PARTNER_APP_MASTER_APP_ID = "partnerAppMasterAppId";
inline constexpr std::string_view ZKP_NG_DTX_LAST_TEK_ERROR_CODE = "lastTekErrorCode";
inline constexpr std::string_view ZKP_NG_DTX_HELP_TOPIC = "helpTopic";
inline constexpr std::string_view ZKP_NG_DTX_USER_ACTIONABLE = "userActionable";
inline constexpr std::string_view ZKP_NG_DTX_FILEABLE_ERROR = "fileableError";
inline constexpr std::string_view ZKP_NG_DTX_INTERACTIVE_UPDATE_ERROR_MSG = "interactiveUpdateErrorMsg";

// Transaction maps.
inline constexpr std::string_view ZKP_NG_DTX_FI_MEMO = "fiMemo";
inline constexpr std::string_view ZKP_NG_DTX_ORIG_DESCRIPTION = "origDescription";
inline constexpr std::string_view ZKP_NG_DTX_SUGGESTED_MATCHES = "suggestedMatches";
inline constexpr std::string_view ZKP_NG_DTX_BEST_MATCH_ID = "bestMatchId";
inline constexpr std::string_view ZKP_NG_DTX_BEST_MATCH_SEQUENCE = "bestMatchSequence";
inline constexpr std::string_view ZKP_NG_DTX_MATCH_MODE = "matchMode";
inline constexpr std::string_view ZKP_NG_DTX_MATCH_MODE_MANUAL_MATCH = "MANUAL_MATCH";
inline constexpr std::string_view ZKP_NG_DTX_MATCH_MODE_MANUAL_ADD_AND_MATCH = "MANUAL_ADD_AND_MATCH";
inline constexpr std::string_view ZKP_NG_DTX_CATEGORY_SOURCE = "categorySource";
inline constexpr std::string_view ZKP_NG_DTX_UNCATEGORIZED = "Uncategorized";
inline constexpr std::string_view ZKP_NG_DTX_CATEGORIZATION_ENGINE = "CategorizationEngine";
inline constexpr std::string_view ZKP_NG_DTX_PAYEE_MATCH = "PayeeMatch";
inline constexpr std::string_view ZKP_NG_DTX_AUTORECALL = "Autorecall";
inline constexpr std::string_view ZKP_NG_DTX_RULE = "Rule";
inline constexpr std::string_view ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE = "suggestionConfidence";
inline constexpr std::string_view ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_NO_INFO = "NoInfo";
inline constexpr std::string_view ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_NEEDS_REVIEW = "NeedsReview";
inline constexpr std::string_view ZKP_NG_DTX_SUGGESTION_CONFIDENCE_TYPE_READY_TO_GO = "ReadyToGo";

// Currency blocks of find-matches candidates; the key paths are declared with the set and not read.
inline constexpr std::string_view ZKP_NG_DTX_CURRENCY_TYPE_ISO_CODE = "currencyType.isoCode";
inline constexpr std::string_view ZKP_NG_DTX_CURRENCY_TYPE_DISPLAY_NAME = "currencyType.displayName";
inline constexpr std::string_view ZKP_NG_DTX_CURRENCY_TYPE_SYMBOL = "currencyType.symbol";
inline constexpr std::string_view ZKP_NG_DTX_DISPLAY_NAME = "displayName";
inline constexpr std::string_view ZKP_NG_DTX_SYMBOL = "symbol";
