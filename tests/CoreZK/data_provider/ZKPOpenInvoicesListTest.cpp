#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPOpenInvoicesList.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"

namespace {

// Answers the open and overdue queries from a list and records the order asked for.
class RecordingProvider : public ZKPFinancialDataProvider {
public:
    OptionalList<ZKPInvoice> getAllOpenInvoices(const Sort& sort) const override {
        // A missing sort is recorded as an empty order, so each query adds exactly one entry.
        asked.push_back(sort.value_or(std::vector<ZKPSortDescriptor>{}));
        return answer;
    }
    OptionalList<ZKPInvoice> getAllOverdueInvoices(const Sort& sort) const override {
        return getAllOpenInvoices(sort);
    }
    // Mutable because the overridden queries are const but still have to record.
    mutable std::vector<std::vector<ZKPSortDescriptor>> asked;
    std::vector<std::shared_ptr<ZKPInvoice>> answer;
};

// A null id leaves the customer without one, which the customer count depends on.
std::shared_ptr<ZKPCustomer> customer(const char* id, const char* name) {
    auto made = std::make_shared<ZKPCustomer>();
    if (id) made->setInternalId(std::string(id));
    made->setName(std::string(name));
    return made;
}

// Positive days mean overdue and negative ones mean not yet due: 10 puts the due date ten days
// before today, -4 four days after. The date and the number of days are both set from the same
// argument, so they agree.
std::shared_ptr<ZKPInvoice> invoice(const char* number, const char* balance, std::int32_t daysDue,
                                    std::shared_ptr<ZKPCustomer> owner) {
    auto made = std::make_shared<ZKPInvoice>();
    made->setInvoiceNumber(std::string(number));
    made->setBalance(base::Decimal::fromString(balance));
    made->setDueDate(dateByAddingDaysUTC(sameDayNoonUTC(base::Clock::now()), -daysDue));
    made->setNumDaysDue(daysDue);
    made->setPrivateCustomer(std::move(owner));
    return made;
}

std::vector<std::string> numbers(const ZKPOpenInvoicesList& list) {
    std::vector<std::string> made;
    for (const auto& i : list.invoices()) made.push_back(i->invoiceNumber().value_or(""));
    return made;
}

// Gives each descriptor as its key and direction, such as "balance desc", in order of priority.
std::vector<std::string> keys(const std::vector<ZKPSortDescriptor>& descriptors) {
    std::vector<std::string> made;
    for (const auto& d : descriptors) made.push_back(d.key + (d.ascending ? " asc" : " desc"));
    return made;
}

class OpenInvoicesListTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider = std::make_shared<RecordingProvider>();
        ZKPFinancialDataProvider::setSharedInstance(provider);
    }
    void TearDown() override { ZKPFinancialDataProvider::resetSharedInstance(); }
    // As a member, the virtual clock covers SetUp, the test and TearDown, so invoices built at
    // different moments of a test share one time base.
    base::Clock::VirtualScope clock{base::Date(1710082800.0)};
    std::shared_ptr<RecordingProvider> provider;
};

TEST_F(OpenInvoicesListTest, AnEmptyListAnswersZerosAndNoPartition) {
    ZKPOpenInvoicesList list;
    // An empty answer still counts as a successful query.
    EXPECT_TRUE(list.queryForOpenInvoices());
    EXPECT_TRUE(list.invoices().empty());
    EXPECT_TRUE(list.totalOpenAmount().isZero());
    // With no invoices to divide by, both averages must be zero. The partition below is absent
    // altogether and not a set of empty buckets.
    EXPECT_TRUE(list.averageOpenAmount().isZero());
    EXPECT_EQ(list.averageDaysDue(), 0.0);
    EXPECT_EQ(list.numUniqueCustomers(), 0);
    EXPECT_FALSE(list.partitionByDueDate({30, 60, 90}));
    EXPECT_EQ(
        keys(list.querySortDescriptors()),
        (std::vector<std::string>{"dueDate asc", "balance desc", "customerName asc", "invoiceNumber asc"}));
}

TEST_F(OpenInvoicesListTest, TotalsAreExactAndCustomersCountOnce) {
    auto acme = customer("C1", "Acme");
    ZKPOpenInvoicesList list;
    list.setInvoices({invoice("1", "0.10", 10, acme), invoice("2", "0.20", -4, acme),
                      invoice("3", "0.70", 0, customer(nullptr, "No id"))});
    EXPECT_EQ(list.totalOpenAmount().toString(), "1");
    // Exact decimal division: far more places than a double holds.
    EXPECT_EQ(list.averageOpenAmount().toString().rfind("0.333333333333333333333333333333", 0), 0u)
        << list.averageOpenAmount().toString();
    // (10 - 4 + 0) / 3 = 2: days not yet due count as negative here, unlike in the partition.
    EXPECT_DOUBLE_EQ(list.averageDaysDue(), 2.0);
    // Two invoices share C1 and count once; the customer without an id is not counted.
    EXPECT_EQ(list.numUniqueCustomers(), 1);
}

TEST_F(OpenInvoicesListTest, BucketsTakeTheAbsoluteDaysUpToEachInclusiveBound) {
    auto acme = customer("C1", "Acme");
    ZKPOpenInvoicesList list;
    list.setCollectionName(std::string("Open"));
    list.setInvoices({invoice("late10", "1", 10, acme), invoice("early10", "1", -10, acme),
                      invoice("late30", "1", 30, acme), invoice("late31", "1", 31, acme),
                      invoice("late120", "1", 120, acme)});
    // The sign is dropped, so 10 days late and 10 days early both land in the first bucket. 30
    // still belongs there, 31 starts the second, and 120 lies beyond the last bound and is in no
    // bucket.
    const auto buckets = list.partitionByDueDate({30, 60, 90});
    ASSERT_TRUE(buckets);
    ASSERT_EQ(buckets->size(), 3u);
    EXPECT_EQ(numbers(*(*buckets)[0]), (std::vector<std::string>{"late10", "early10", "late30"}));
    EXPECT_EQ(numbers(*(*buckets)[1]), (std::vector<std::string>{"late31"}));
    EXPECT_TRUE((*buckets)[2]->invoices().empty());
    // Buckets are lists of their own: they do not take over the collection name, but they do have
    // the four sort keys.
    EXPECT_FALSE((*buckets)[0]->collectionName());
    EXPECT_EQ((*buckets)[0]->querySortDescriptors().size(), 4u);
}

TEST_F(OpenInvoicesListTest, SortsReorderInMemoryAndSetTheNextQueryOrder) {
    ZKPOpenInvoicesList list;
    // A and C have equal balances and due dates, so only the customer name can order them, while B
    // differs in both.
    list.setInvoices({invoice("A", "5", 3, customer("C2", "beta")),
                      invoice("B", "9", 1, customer("C1", "Alpha")),
                      invoice("C", "5", 3, customer("C3", "Alpha"))});
    list.sortByBalance();
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"B", "C", "A"}));  // ties by due date, then name
    EXPECT_TRUE(list.queryForOpenInvoices());
    // The sort chosen in memory is also the order of the next query, with the balance moved to the
    // front and the other keys behind it.
    ASSERT_EQ(provider->asked.size(), 1u);
    EXPECT_EQ(keys(provider->asked[0]), (std::vector<std::string>{"balance desc", "dueDate asc",
                                                                  "customerName asc", "invoiceNumber asc"}));

    // The same three invoices are set again, as the provider answered the query with an empty
    // list.
    list.setInvoices({invoice("A", "5", 3, customer("C2", "beta")),
                      invoice("B", "9", 1, customer("C1", "Alpha")),
                      invoice("C", "5", 3, customer("C3", "Alpha"))});
    list.sortByName();  // case-sensitive: "Alpha" before "beta"
    // B and C are both "Alpha", so the earlier due date puts C first.
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"C", "B", "A"}));
    list.sortByDueDate();  // due earliest first: 3 days overdue before 1
    // C and A are due on the same day with the same balance, which leaves the name to decide.
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(keys(list.querySortDescriptors()).front(), "dueDate asc");
}

TEST_F(OpenInvoicesListTest, TheDescriptionNamesTheTotals) {
    ZKPOpenInvoicesList list;
    list.setCollectionName(std::string("Overdue"));
    list.setInvoices({invoice("1", "2.5", 4, customer("C1", "Acme"))});
    const auto text = list.description();
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the invoice lines after it open.
    EXPECT_EQ(text.rfind("<#ZKPOpenInvoicesList name=Overdue; totalOpenBalance=2.5; averageOpenAmount=2.5; "
                         "averageDaysDue=4; numInvoices=1; invoices=\n",
                         0),
              0u)
        << text;
}

}  // namespace
