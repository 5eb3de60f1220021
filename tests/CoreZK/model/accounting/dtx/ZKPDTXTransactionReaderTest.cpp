/*
 * Checks how a transaction is built from the JSON map of the bank feed service: its amounts and
 * day, the suggested add, the suggested matches and the accepted matches, which replace a
 * suggested one. Ids in the map resolve against the account, department and preference caches and
 * the fake provider, all filled by the fixture. Malformed values are left out or give way to a
 * default, so the tests look at the remaining fields and, in some cases, at the log. The last test
 * reads a whole sample list through the service's own conversion.
 */
#include <gtest/gtest.h>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "base/TimeZone.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_transfer/ZKPNextGenService.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "support/BankFeedSamples.h"

namespace {

using accessortest::json;
using Txn = ZKPDTXTransaction;

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// 2 March 2015, 12:00 UTC.
constexpr double kMarch2Noon = 1425297600;

// A text that is not an object records a failure and gives back a transaction on which nothing was
// read, so callers need no null check.
std::shared_ptr<Txn> read(std::string_view text) {
    const auto value = base::JSON::read(text);
    EXPECT_TRUE(value && value->asDictionary()) << text;
    auto made = std::make_shared<Txn>();
    if (value && value->asDictionary()) made->entityFromNextGenMap(*value->asDictionary());
    return made;
}

// A company cache with a bank account, two expense accounts, an uncategorized asset account named by the
// preferences, one location and one vendor.
class DTXTransactionReaderTest : public accessortest::AccessorTest {
protected:
    // The accounts go in before any map is read, because the reader turns category and account ids
    // into objects by looking them up here. The id ua is the one the preferences name as the
    // uncategorized asset account.
    void SetUp() override {
        AccessorTest::SetUp();
        auto accounts = ZKPAccountDA::accessor();
        ASSERT_TRUE(accounts);
        for (const char* text : {R"({"Id":"35","Name":"Checking","Active":true,"AccountType":"Bank"})",
                                 R"({"Id":"60","Name":"Supplies","Active":true,"AccountType":"Expense"})",
                                 R"({"Id":"61","Name":"Meals","Active":true,"AccountType":"Expense"})",
                                 R"({"Id":"ua","Name":"Uncategorized Asset","Active":true,
                                     "AccountType":"Other Current Asset"})"})
            ASSERT_TRUE(accounts->updateOneEntity(json(text)));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPDepartmentDA>()->updateOneEntity(
            json(R"({"Id":"3","Name":"Downtown","Active":true})")));
        setPreferences(false);
        vendor->setInternalId(std::string("7"));
        vendor->setName(std::string("Acme Supply"));
        provider->contacts[{"Vendor", "7"}] = vendor;
    }
    // The preferences record, with the switch that copies the bank's description to the memo.
    static void setPreferences(bool copyMemo) {
        auto da = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
        ASSERT_TRUE(da->updateOneEntity(json(std::string(R"({"Id":"1","SyncToken":"4",
            "MetaData":{"CreateTime":"2024-03-01T10:00:00-08:00","LastUpdatedTime":"2024-03-02T10:00:00-08:00"},
            "CurrencyPrefs":{"HomeCurrency":{"value":"USD"}},
            "OtherPrefs":{"NameValue":[{"Name":"UncategorizedAssetAccountId","Value":"ua"},
                                       {"Name":"DTXCopyMemo","Value":")") +
                                         (copyMemo ? "true" : "false") + R"("}]}})")));
        // The record just written may replace an earlier one, so the cached preferences are
        // dropped to make the next read use the new value.
        da->resetCompanyPreferenceInCache();
    }
    // Gives a printable text for a null account or one without an id, so a comparison fails with a
    // message instead of dereferencing null.
    static std::string idOf(const std::shared_ptr<ZKPAccount>& account) {
        return account && account->internalId() ? *account->internalId() : std::string("(none)");
    }

    accountingtest::FakeFinancialDataProvider::Installed provider = accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPVendor> vendor = std::make_shared<ZKPVendor>();
};

}  // namespace

TEST_F(DTXTransactionReaderTest, AMinimalMapIsAMoneyOutAddOfTheWholeAmountOnItsDay) {
    // The day must not depend on the system zone: at 23:15 UTC it is already 3 March in zones an
    // hour or more ahead, yet the day in the text, 2 March, has to be kept.
    for (const auto zone : accountingtest::TransactionModelHarness::dayModelZones()) {
        SCOPED_TRACE(zone);
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        const auto t = read(
            R"({"vavTxnId": 12, "amount": -42.5, "openBalance": -42.5, "vavTxnDate": "2015-03-02T23:15:00.000Z"})");
        EXPECT_EQ(t->entityId(), std::optional<std::string>("12"));
        EXPECT_FALSE(t->isMoneyIn());
        EXPECT_EQ(t->amount(), dec("-42.5"));
        EXPECT_EQ(t->absAmount(), dec("42.5"));
        EXPECT_EQ(t->absOpenBalance(), dec("42.5"));
        ASSERT_EQ(t->addZkwTxnLineItems().size(), 1u);
        // Without a suggested add there is one line, and it takes the open balance without its
        // sign.
        EXPECT_EQ(t->addZkwTxnLineItems()[0]->amount(), dec("42.5"));
        EXPECT_EQ(t->splitAmount(), dec("42.5"));
        ASSERT_TRUE(t->txnDate());
        EXPECT_EQ(t->txnDate()->timeIntervalSince1970(), kMarch2Noon);
        EXPECT_EQ(ZKPNextGenService::dateOnlyStringFromDate(*t->txnDate()), "2015-03-02");
        EXPECT_EQ(t->acceptAction(), Txn::Add);
        EXPECT_EQ(t->suggestionConfidence(), Txn::NoInfo);
        EXPECT_EQ(t->categorySource(), Txn::Uncategorized);
        // No transfer was suggested, so the account named in the preferences stands in.
        EXPECT_EQ(idOf(t->transferAccount()), "ua");
        EXPECT_TRUE(t->matchedTransactions().empty());
        EXPECT_FALSE(t->suggestedTransactionMatches());
        // Here -1 marks that there was no block of suggested matches; a block without a sequence
        // gives 0 instead.
        EXPECT_EQ(t->bestSuggestedTransactionMatchSequence(), -1);
        EXPECT_FALSE(t->memo());
        EXPECT_EQ(t->txnDescription(), "");
    }
    // The override is global, so it is cleared for the tests that run after this one.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

TEST_F(DTXTransactionReaderTest, ADayOutsideItsRangesIsLeftOutWithItsFieldLogged) {
    // Month 13, 30 February, year 0 and an empty text give no date. 29 February 2016 exists, and
    // its last millisecond still maps to noon UTC of that same day, 1456747200.
    const struct {
        const char* day;
        std::optional<double> noon;
    } cases[] = {
        {"2015-13-02T10:00:00.000Z", std::nullopt}, {"2015-02-30T10:00:00.000Z", std::nullopt},
        {"0000-03-02T10:00:00.000Z", std::nullopt}, {"", std::nullopt},
        {"2016-02-29T23:59:59.999Z", 1456747200.0}, {"2015-03-02T23:59:59.999Z", kMarch2Noon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        std::shared_ptr<Txn> t;
        std::string logged;
        {
            zktest::LogCapture log;
            // The capture may already hold text from earlier reads, so the part before this length
            // is cut off.
            const std::size_t before = log.text().size();
            t = read(std::string(R"({"vavTxnId": 12, "amount": -42.5, "vavTxnDate": ")") + c.day + "\"}");
            logged = log.text().substr(before);
        }
        EXPECT_EQ(t->entityId(), std::optional<std::string>("12"));
        EXPECT_EQ(t->txnDate(), c.noon ? std::optional<base::Date>(base::Date(*c.noon)) : std::nullopt);
        // The warning must appear exactly when no date is expected: both sides of the comparison
        // are true or both are false.
        EXPECT_EQ(logged.find("Invalid date in field vavTxnDate") != std::string::npos, !c.noon) << logged;
    }
}

TEST_F(DTXTransactionReaderTest, TheOpenBalanceIsSetBeforeTheLines) {
    // A lone detail gives its line the open balance, 42.5, and not its own 10. An empty list or a
    // block of the wrong shape also ends in one such line. With two details each keeps its own
    // amount, and no sum is enforced: a text gives an unset amount beside 0.1234568.
    const struct {
        const char* addAs;
        std::vector<std::optional<const char*>> amounts;
    } cases[] = {
        {R"({"details": [{"amount": 10}]})", {"42.5"}},
        {R"({"details": []})", {"42.5"}},
        {R"({"details": {"amount": 10}})", {"42.5"}},
        {R"("not a block")", {"42.5"}},
        {R"({"details": [{"amount": 10}, {"amount": 32.5}]})", {"10", "32.5"}},
        {R"({"details": [{"amount": "10"}, {"amount": 0.12345675}]})", {std::nullopt, "0.1234568"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addAs);
        const auto t = read(std::string(R"({"vavTxnId": "1", "openBalance": -42.5, "addAsZkwTxn": )") + c.addAs + "}");
        ASSERT_EQ(t->addZkwTxnLineItems().size(), c.amounts.size());
        for (std::size_t i = 0; i < c.amounts.size(); ++i) {
            const auto& amount = t->addZkwTxnLineItems()[i]->amount();
            // Presence is compared first, because an unset amount is an expected outcome and must
            // not be dereferenced.
            ASSERT_EQ(amount.has_value(), c.amounts[i].has_value()) << i;
            if (amount) {
                EXPECT_EQ(*amount, dec(*c.amounts[i])) << i;
            }
        }
    }
}

TEST_F(DTXTransactionReaderTest, AmountsComeFromNumbersRoundedToSevenPlaces) {
    // The eighth digit 5 moves 0.12345675 up in size for both signs, to 0.1234568 and -0.1234568,
    // while a 4 is dropped. On the transaction a text or null counts as zero, whereas on a line a
    // text leaves the amount unset.
    const struct {
        const char* json;
        const char* amount;
        const char* openBalance;
    } cases[] = {
        {R"({"amount": 0.12345675, "openBalance": 0.12345675})", "0.1234568", "0.1234568"},
        {R"({"amount": -0.12345675, "openBalance": -0.12345674})", "-0.1234568", "-0.1234567"},
        {R"({"amount": "-42.5", "openBalance": "-42.5"})", "0", "0"},
        {R"({"amount": null})", "0", "0"},
        {R"({})", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto t = read(c.json);
        EXPECT_EQ(t->amount(), dec(c.amount));
        EXPECT_EQ(t->openBalance(), dec(c.openBalance));
        EXPECT_EQ(t->addZkwTxnLineItems()[0]->amount(), t->absOpenBalance());
    }
}

TEST_F(DTXTransactionReaderTest, TheAddSuggestion) {
    const auto t = read(R"({"vavTxnId": "1", "openBalance": -42.5, "zkwAccountId": "35",
        "addAsZkwTxn": {"txnTypeId": "3x", "details": [{"categoryId": "60", "amount": 42.5}],
                        "nameId": "7", "nameTypeFdmName": "Vendor", "departmentId": "3", "txnMemo": "Office paper"}})");
    EXPECT_EQ(idOf(t->zkwAccount()), "35");
    // The number at the start of the text counts and the x is ignored.
    EXPECT_EQ(t->suggestedTransactionType(), 3);
    EXPECT_EQ(idOf(t->suggestedCategory()), "60");
    EXPECT_EQ(t->suggestedCategoryId(), std::optional<std::string>("60"));
    EXPECT_EQ(t->suggestedPayeeId(), std::optional<std::string>("7"));
    EXPECT_EQ(t->suggestedPayeeFdmName(), std::optional<std::string>("Vendor"));
    EXPECT_EQ(t->suggestedPayee(), vendor);
    EXPECT_EQ(t->payee(), vendor);  // money out: the payee belongs on the transaction
    ASSERT_TRUE(t->department());
    EXPECT_EQ(t->department()->internalId(), std::optional<std::string>("3"));
    EXPECT_EQ(t->memo(), std::optional<std::string>("Office paper"));
    EXPECT_EQ(idOf(t->transferAccount()), "ua");  // not a transfer

    // Type 26 is read as a transfer, and the category of its one detail becomes the transfer
    // account, 61 in place of the default.
    const auto transfer = read(R"({"openBalance": 20, "addAsZkwTxn": {"txnTypeId": 26,
        "details": [{"categoryId": "61", "amount": 20}]}})");
    EXPECT_EQ(idOf(transfer->transferAccount()), "61");
    // Two details, 5 and 15, name two accounts, so neither is chosen: the transfer account falls
    // back to the preferences and there is no suggested category.
    const auto splitTransfer = read(R"({"openBalance": 20, "addAsZkwTxn": {"txnTypeId": 26,
        "details": [{"categoryId": "61", "amount": 5}, {"categoryId": "60", "amount": 15}]}})");
    EXPECT_EQ(idOf(splitTransfer->transferAccount()), "ua");
    EXPECT_FALSE(splitTransfer->suggestedCategory());
}

TEST_F(DTXTransactionReaderTest, MemoRule) {
    // The parts are joined by one space. A blank part counts as missing, and a detail equal to the
    // description apart from letter case is dropped, so ACME with acme stays ACME. With both
    // missing the result is an empty string.
    const struct {
        std::optional<std::string> description;
        std::optional<std::string> detail;
        const char* memo;
    } cases[] = {
        {"ACME", "acme", "ACME"},         {"ACME", "Ref 7", "ACME Ref 7"}, {"  ", "Ref 7", "Ref 7"},
        {std::nullopt, std::nullopt, ""}, {std::nullopt, "Ref 7", "Ref 7"}, {"\n\t", " ", ""},
        {"ACME", " \n", "ACME"},          {"ACME", std::nullopt, "ACME"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Txn::getMemoFromTxnDescription(c.description, c.detail), c.memo)
            << c.description.value_or("(none)") << " / " << c.detail.value_or("(none)");
}

TEST_F(DTXTransactionReaderTest, TheDescriptionBecomesTheMemoOnlyWhenThePreferenceSaysSo) {
    // The two descriptions differ so that the result shows which one is used: the memo is made
    // from origDescription and fiMemo, giving ACME Ref 7.
    constexpr const char* kMap = R"({"origDescription": "ACME", "description": "Acme shop", "fiMemo": "Ref 7"})";
    EXPECT_FALSE(read(kMap)->memo());
    setPreferences(true);
    EXPECT_EQ(read(kMap)->memo(), std::optional<std::string>("ACME Ref 7"));
    // A memo from the suggested add wins over the description even with the switch on.
    EXPECT_EQ(read(R"({"origDescription": "ACME", "addAsZkwTxn": {"txnMemo": "kept"}})")->memo(),
              std::optional<std::string>("kept"));
    // With the switch on and nothing to copy, the memo is an empty text and no longer unset.
    EXPECT_EQ(read(R"({})")->memo(), std::optional<std::string>(""));
}

TEST_F(DTXTransactionReaderTest, TheBestSuggestedMatchBecomesTheMatch) {
    constexpr const char* kCandidate = R"({"zkwTxnId": "145", "zkwTxnSeqId": 1, "txnTypeId": 4, "openBalance": 250})";
    const auto once = read(std::string(R"({"openBalance": 250, "suggestedMatches": {"bestMatchId": "145",
        "bestMatchSequence": "1", "matchedTxns": [)") + kCandidate + R"(, {"zkwTxnId": "146", "zkwTxnSeqId": 1}]}})");
    EXPECT_EQ(once->bestSuggestedTransactionMatchId(), std::optional<std::string>("145"));
    // The sequence came as text and is read as a number, like the plain 1 further down.
    EXPECT_EQ(once->bestSuggestedTransactionMatchSequence(), 1);
    ASSERT_TRUE(once->suggestedTransactionMatches());
    EXPECT_EQ(once->suggestedTransactionMatches()->size(), 2u);
    ASSERT_EQ(once->matchedTransactions().size(), 1u);
    EXPECT_EQ(once->matchedTransactions()[0]->entityId(), std::optional<std::string>("145"));
    EXPECT_EQ(once->matchedAmount(), dec("250"));

    // Two candidates fit the best match equally well. The reader logs this and selects neither,
    // but keeps both in the suggested list.
    std::shared_ptr<Txn> twice;
    std::string logged;
    {
        zktest::LogCapture log;
        twice = read(std::string(R"({"openBalance": 250, "suggestedMatches": {"bestMatchId": "145",
            "bestMatchSequence": 1, "matchedTxns": [)") + kCandidate + ", " + kCandidate + "]}}");
        logged = log.text();
    }
    EXPECT_TRUE(twice->matchedTransactions().empty());
    ASSERT_TRUE(twice->suggestedTransactionMatches());
    EXPECT_EQ(twice->suggestedTransactionMatches()->size(), 2u);
    EXPECT_NE(logged.find("Found incorrect number of matches for"), std::string::npos) << logged;

    // An empty list is kept as an empty list, which tells it apart from a map with no suggestions,
    // where the list is unset.
    const auto empty = read(R"({"suggestedMatches": {"bestMatchId": "145", "matchedTxns": []}})");
    EXPECT_EQ(empty->bestSuggestedTransactionMatchSequence(), 0);
    ASSERT_TRUE(empty->suggestedTransactionMatches());
    EXPECT_TRUE(empty->suggestedTransactionMatches()->empty());
    EXPECT_TRUE(empty->matchedTransactions().empty());
}

TEST_F(DTXTransactionReaderTest, AcceptActionAndConfidence) {
    // The texts must match exactly, case included; an unknown one logs a warning and leaves Add or
    // NoInfo. When matchedZkwTxns is present it overrides acceptType: MANUAL_MATCH gives Match,
    // also when it stands on the second entry, while MANUAL_ADD_AND_MATCH or an empty list gives
    // Add.
    const struct {
        const char* json;
        std::uint64_t action;
        std::uint64_t confidence;
        const char* warning;
    } cases[] = {
        {R"({"acceptType": "ADD", "suggestionConfidence": "NoInfo"})", Txn::Add, Txn::NoInfo, nullptr},
        {R"({"acceptType": "MATCH", "suggestionConfidence": "NeedsReview"})", Txn::Match, Txn::NeedsReview, nullptr},
        {R"({"acceptType": "TRANSFER", "suggestionConfidence": "ReadyToGo"})", Txn::Transfer, Txn::ReadyToGo, nullptr},
        {R"({"acceptType": "match"})", Txn::Add, Txn::NoInfo, "Unknown acceptType match"},
        {R"({"suggestionConfidence": "readyToGo"})", Txn::Add, Txn::NoInfo,
         "Unknown suggestionConfidenceType readyToGo"},
        {R"({"acceptType": "MATCH", "matchedZkwTxns": [{"zkwTxnId": "9", "matchMode": "MANUAL_ADD_AND_MATCH"}]})",
         Txn::Add, Txn::NoInfo, nullptr},
        {R"({"acceptType": "ADD", "matchedZkwTxns": [{"zkwTxnId": "8"}, {"zkwTxnId": "9", "matchMode": "MANUAL_MATCH"}]})",
         Txn::Match, Txn::NoInfo, nullptr},
        {R"({"acceptType": "TRANSFER", "matchedZkwTxns": []})", Txn::Add, Txn::NoInfo, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The log file's lines of this case alone; read after the capture ends, which shows failures again.
        std::shared_ptr<Txn> t;
        std::string logged;
        {
            zktest::LogCapture log;
            const std::size_t before = log.text().size();
            t = read(c.json);
            logged = log.text().substr(before);
        }
        EXPECT_EQ(t->acceptAction(), c.action);
        EXPECT_EQ(t->suggestionConfidence(), c.confidence);
        if (c.warning) {
            EXPECT_NE(logged.find(c.warning), std::string::npos) << logged;
        } else {
            EXPECT_EQ(logged.find("Unknown"), std::string::npos) << logged;
        }
    }
}

TEST_F(DTXTransactionReaderTest, TheAcceptedMatchesReplaceTheSuggestedOne) {
    // The suggested entry 145 fits the best match, but the accepted 210 takes its place and is not
    // added to it.
    const auto t = read(R"({"openBalance": -120, "suggestedMatches": {"bestMatchId": "145", "bestMatchSequence": 1,
        "matchedTxns": [{"zkwTxnId": "145", "zkwTxnSeqId": 1, "openBalance": 120}]},
        "matchedZkwTxns": [{"zkwTxnId": "210", "openBalance": 100, "matchMode": "MANUAL_MATCH"}]})");
    ASSERT_EQ(t->matchedTransactions().size(), 1u);
    EXPECT_EQ(t->matchedTransactions()[0]->entityId(), std::optional<std::string>("210"));
    // The entry gives a positive 100, which counts as -100 because the transaction, at -120, is
    // money out.
    EXPECT_EQ(t->matchedAmount(), dec("-100"));
    EXPECT_EQ(t->acceptAction(), Txn::Match);
}

TEST_F(DTXTransactionReaderTest, CategorySourceTexts) {
    // Texts are compared with their case, so rule is unknown. The number 4 in the map is not taken
    // as a source, even though 4 is the value of one.
    const std::pair<const char*, std::int64_t> cases[] = {
        {R"({"categorySource": "Rule"})", Txn::Rule},
        {R"({"categorySource": "Autorecall"})", Txn::Autorecall},
        {R"({"categorySource": "PayeeMatch"})", Txn::PayeeMatch},
        {R"({"categorySource": "CategorizationEngine"})", Txn::CategorizationEngine},
        {R"({"categorySource": "Uncategorized"})", Txn::Uncategorized},
        {R"({"categorySource": "rule"})", Txn::Uncategorized},
        {R"({"categorySource": 4})", Txn::Uncategorized},
    };
    for (const auto& [json, source] : cases) EXPECT_EQ(read(json)->categorySource(), source) << json;
    // These four values survive the way to text and back; other numbers, such as 0 and 9, become
    // Uncategorized.
    for (const std::int64_t source : {1, 2, 3, 4})
        EXPECT_EQ(Txn::categorySourceFromString(Txn::stringFromCategorySource(source)), source);
    EXPECT_EQ(Txn::stringFromCategorySource(0), "Uncategorized");
    EXPECT_EQ(Txn::stringFromCategorySource(9), "Uncategorized");
}

// The shared sample of the transactions list, read as the service client reads it.
TEST_F(DTXTransactionReaderTest, SampleTransactions) {
    const auto reply = base::JSON::read(zktest::bankfeed::kTransactionsReply);
    ASSERT_TRUE(reply && reply->isDictionary());
    const base::Value* list = reply->asDictionary()->find("vavTxns");
    ASSERT_TRUE(list && list->asArray());
    // The constants used as indexes below name positions in this list, so a lost or reordered
    // entry would shift the checks; the size is settled first.
    const auto txns = ZKPNextGenService::getEntitiesOfClass<Txn>(*list->asArray());
    ASSERT_EQ(txns.size(), 4u);

    auto& review = *txns[zktest::bankfeed::kForReviewTransaction];
    EXPECT_EQ(review.entityId(), std::optional<std::string>("501"));
    EXPECT_EQ(review.txnDescription(), "ACME SUPPLY");
    EXPECT_EQ(review.origDescription(), std::optional<std::string>("ACME SUPPLY 0302"));
    EXPECT_EQ(review.txnDetail(), std::optional<std::string>("Ref 7"));
    EXPECT_EQ(review.categorySource(), Txn::CategorizationEngine);
    EXPECT_EQ(idOf(review.suggestedCategory()), "60");
    EXPECT_EQ(review.payee(), vendor);
    EXPECT_EQ(review.memo(), std::optional<std::string>("Office paper"));
    EXPECT_EQ(review.suggestionConfidence(), Txn::NeedsReview);
    // The lines cover the whole amount, so nothing is left to split.
    EXPECT_EQ(review.unsplitAmount(), base::Decimal());

    auto& suggested = *txns[zktest::bankfeed::kSuggestedMatchesTransaction];
    EXPECT_TRUE(suggested.isMoneyIn());
    EXPECT_EQ(suggested.acceptAction(), Txn::Match);
    EXPECT_TRUE(suggested.isRecognized());
    ASSERT_EQ(suggested.matchedTransactions().size(), 1u);
    EXPECT_EQ(suggested.matchedTransactions()[0]->entityId(), std::optional<std::string>("145"));
    EXPECT_EQ(suggested.unmatchedAmount(), base::Decimal());

    const auto& manual = *txns[zktest::bankfeed::kManualMatchTransaction];
    EXPECT_EQ(manual.acceptAction(), Txn::Match);
    EXPECT_EQ(manual.categorySource(), Txn::PayeeMatch);
    ASSERT_EQ(manual.matchedTransactions().size(), 1u);
    EXPECT_EQ(manual.matchedTransactions()[0]->entityId(), std::optional<std::string>("210"));

    const auto& accepted = *txns[zktest::bankfeed::kAcceptedTransaction];
    EXPECT_EQ(accepted.acceptAction(), Txn::Add);
    EXPECT_TRUE(accepted.isCategorySourceRule());
    EXPECT_EQ(accepted.openBalance(), base::Decimal());
    ASSERT_EQ(accepted.addZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(accepted.addZkwTxnLineItems()[0]->amount(), base::Decimal());  // nothing left to book
    // An Add can carry a matched transaction too; the presence of one does not turn the action
    // into Match.
    ASSERT_EQ(accepted.matchedTransactions().size(), 1u);
    EXPECT_EQ(accepted.matchedTransactions()[0]->entityId(), std::optional<std::string>("220"));
}
