#pragma once

#include <cstddef>
#include <string_view>

// Replies of the bank-feed service as it sends them, one map of each shape, for the readers' tests and as
// replies of the local bank-feed service.
namespace zktest::bankfeed {

// The accounts list: a plain account (both counts, "unmatchedCount" 2 wins) and a partner account whose
// last bank connection failed (code 185, master app id "42").
inline constexpr std::size_t kPlainAccount = 0;
inline constexpr std::size_t kAccountWithConnectionError = 1;
inline constexpr std::string_view kAccountsReply = R"({"vavAccounts": [
  {"fiId": "101", "fiName": "Checking", "zkwAccountId": "35", "lastUpdateTime": "2015-03-04T05:06:07.123Z",
   "bankBalance": 1520.25, "numTxnToReview": 3, "unmatchedCount": 2, "partnerEnabled": false},
  {"fiId": "102", "fiName": "Business Card", "zkwAccountId": "36", "lastUpdateTime": "2015-03-04",
   "bankBalance": -80.5, "numTxnToReview": 1, "lastTekErrorCode": 185,
   "interactiveUpdateErrorMsg": "Sign in at your bank to update this account.", "helpTopic": "tek_185",
   "userActionable": true, "fileableError": false, "partnerEnabled": true,
   "partnerAppLaunchUrl": "https://partner.example.com/launch",
   "partnerAppPurchaseUrl": "https://partner.example.com/purchase",
   "partnerAppRequestUrl": "https://partner.example.com/request", "partnerAppMasterAppId": "42"}
]})";

// The transactions list, in this order:
// - for review, money out, with the service's add suggestion (one line, vendor payee, location, memo);
// - for review, money in, with two suggested matches of which "145" sequence 1 is the best;
// - accepted by a match the user made ("MANUAL_MATCH");
// - accepted as an add, its created ledger transaction listed with "MANUAL_ADD_AND_MATCH".
inline constexpr std::size_t kForReviewTransaction = 0;
inline constexpr std::size_t kSuggestedMatchesTransaction = 1;
inline constexpr std::size_t kManualMatchTransaction = 2;
inline constexpr std::size_t kAcceptedTransaction = 3;
inline constexpr std::string_view kTransactionsReply = R"({"vavTxns": [
  {"vavTxnId": "501", "amount": -42.5, "openBalance": -42.5, "vavTxnDate": "2015-03-02T00:00:00.000Z",
   "description": "ACME SUPPLY", "origDescription": "ACME SUPPLY 0302", "fiMemo": "Ref 7",
   "zkwAccountId": "35", "categorySource": "CategorizationEngine",
   "addAsZkwTxn": {"txnTypeId": 3, "details": [{"categoryId": "60", "amount": 42.5, "klassId": "4"}],
                   "nameId": "7", "nameTypeFdmName": "Vendor", "departmentId": "3", "txnMemo": "Office paper"},
   "acceptType": "ADD", "suggestionConfidence": "NeedsReview"},
  {"vavTxnId": "502", "amount": 250, "openBalance": 250, "vavTxnDate": "2015-03-03T00:00:00.000Z",
   "description": "DEPOSIT", "origDescription": "DEPOSIT 0303", "zkwAccountId": "35",
   "categorySource": "Uncategorized",
   "suggestedMatches": {"bestMatchId": "145", "bestMatchSequence": 1, "matchedTxns": [
     {"zkwTxnId": "145", "zkwTxnSeqId": 1, "txnTypeId": 4, "txnFdmName": "Invoice", "amount": 250,
      "openBalance": 250, "txnDate": "2015-02-20", "nameId": "9", "nameTypeFdmName": "Customer",
      "refNum": "1001", "editSequence": "2"},
     {"zkwTxnId": "146", "zkwTxnSeqId": 1, "txnTypeId": 4, "txnFdmName": "Invoice", "amount": 300,
      "openBalance": 250, "txnDate": "2015-02-25", "nameId": "9", "nameTypeFdmName": "Customer",
      "refNum": "1002", "editSequence": "0"}]},
   "acceptType": "MATCH", "suggestionConfidence": "ReadyToGo"},
  {"vavTxnId": "503", "amount": -120, "openBalance": 0, "vavTxnDate": "2015-02-27T00:00:00.000Z",
   "description": "CHECK 1042", "zkwAccountId": "35", "categorySource": "PayeeMatch",
   "matchedZkwTxns": [{"zkwTxnId": "210", "zkwTxnSeqId": 0, "txnTypeId": 14, "txnFdmName": "Bill Payment",
                       "amount": 120, "openBalance": 0, "txnDate": "2015-02-26", "matchMode": "MANUAL_MATCH"}],
   "acceptType": "MATCH", "suggestionConfidence": "NoInfo"},
  {"vavTxnId": "504", "amount": -15.75, "openBalance": 0, "vavTxnDate": "2015-03-01T00:00:00.000Z",
   "description": "COFFEE CORNER", "fiMemo": "card 1234", "zkwAccountId": "35", "categorySource": "Rule",
   "addAsZkwTxn": {"txnTypeId": 3, "details": [{"categoryId": "61", "amount": 15.75}]},
   "matchedZkwTxns": [{"zkwTxnId": "220", "zkwTxnSeqId": 0, "txnTypeId": 3, "txnFdmName": "Expense",
                       "amount": 15.75, "openBalance": 0, "txnDate": "2015-03-01",
                       "matchMode": "MANUAL_ADD_AND_MATCH"}],
   "acceptType": "ADD", "suggestionConfidence": "ReadyToGo"}
]})";

}  // namespace zktest::bankfeed
