/*
 * Checks the order in which customers and their jobs are sorted, from plain names up to whole
 * parent chains. A comparison goes through compare(), which uses the comparator set on the
 * left-hand object or else a built-in order. Parent names come either from walking the parent
 * pointers or, when a financial data provider is installed, from that provider, and both routes
 * have to agree. Because the results feed std::sort, the tests also look for mirrored signs, ties
 * between missing names and an end to chains that loop.
 */
#include "model/accounting/ZKPCustomerComparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/Archiver.h"
#include "base/Locale.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobComparator.h"

using accountingtest::FakeFinancialDataProvider;

namespace {

// Passing no name and passing "" give two different states, which the order treats alike.
std::shared_ptr<ZKPCustomer> customer(std::optional<std::string> name) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setName(std::move(name));
    return made;
}

std::shared_ptr<ZKPJob> job(std::string name, std::shared_ptr<ZKPCustomer> parent) {
    auto made = std::make_shared<ZKPJob>();
    made->setName(std::move(name));
    made->setParent(std::move(parent));
    return made;
}

// The stable sort leaves ties in input order, which makes the resulting list predictable. A
// customer without a path shows up as "-".
std::vector<std::string> sortedPaths(std::vector<std::shared_ptr<ZKPCustomer>> list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    std::vector<std::string> paths;
    for (const auto& c : list) paths.push_back(c->fullPathName().value_or("-"));
    return paths;
}

// Names collate as in English.
class CustomerComparatorTest : public ::testing::Test {
protected:
    // The current locale is shared by the whole process, so the fixture fixes it for collation and
    // the destructor clears it again for the tests that follow.
    CustomerComparatorTest() { base::Locale::setCurrentForTesting(base::Locale("en_US")); }
    ~CustomerComparatorTest() override { base::Locale::setCurrentForTesting(std::nullopt); }
};

}  // namespace

TEST_F(CustomerComparatorTest, NameOrder) {
    struct Case {
        std::optional<std::string> first, second;
        int order;
    };
    // Missing names come first, then names starting with a letter, then the rest. "9 Lives"
    // follows "10 Pins" because the digits are compared as characters, 9 after 1, and not as the
    // numbers 9 and 10.
    const Case cases[] = {
        {std::nullopt, "Acme", -1},
        {"Acme", "", 1},
        // Two missing names are the same, so that a sort sees a strict weak order.
        {std::nullopt, "", 0},
        {"", "", 0},
        {"Zeta", "1st Choice", -1},  // a letter before a digit
        {"#1 Shop", "abc", 1},       // punctuation after a letter
        {"\u00c9clair", "1", -1},    // a letter of any script
        {"acme", "Acme", 0},         // case ignored
        {"Acme", "Bolt", -1},
        {"9 Lives", "10 Pins", 1},   // two non-letters: the collation decides
    };
    // Each pair is also compared the other way round and must give the opposite sign; a sort
    // relies on that symmetry. The results are exactly -1, 0 or 1.
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPCustomerComparator::compareCustomerNameToCustomerName(c.first, c.second), c.order)
            << c.first.value_or("(none)") << " / " << c.second.value_or("(none)");
        EXPECT_EQ(ZKPCustomerComparator::compareCustomerNameToCustomerName(c.second, c.first), -c.order)
            << c.second.value_or("(none)") << " / " << c.first.value_or("(none)");
    }
}

TEST_F(CustomerComparatorTest, ACustomerSortsBeforeTheJobsOfASameNamedTopCustomer) {
    const auto acme = customer("Acme");
    // A separate object with the same name: the job below it still sorts after the first Acme, so
    // customers are matched by name and not by identity.
    const auto otherAcme = customer("Acme");
    const auto kitchen = job("Kitchen", otherAcme);
    EXPECT_EQ(acme->compare(*kitchen), -1);
    EXPECT_EQ(kitchen->compare(*acme), 1);
    EXPECT_EQ(acme->compare(*otherAcme), 0);
    // The job is placed by its top customer, not by its own name: Acme comes before Bolt, so Bolt
    // sorts after Kitchen, although B precedes K.
    EXPECT_EQ(customer("Bolt")->compare(*kitchen), 1);
    EXPECT_EQ(kitchen->compare(*customer("Bolt")), -1);
}

TEST_F(CustomerComparatorTest, ACustomerMeetsAJobByTheTopCustomerReferenceItHolds) {
    const auto reference = [](const char* name) {
        auto made = std::make_shared<ZKPCustomerRef>();
        made->setName(std::string(name));
        return made;
    };
    const auto bolt = customer("Bolt");
    const auto kitchen = job("Kitchen", customer("Acme"));
    // From here on the reference outranks the parent chain. The chain would place the job under
    // Acme, before Bolt; the reference places it under Zed, after Bolt.
    kitchen->setTopLevelCustomer(reference("Zed"));
    EXPECT_EQ(bolt->compare(*kitchen), -1);
    const auto copied = std::static_pointer_cast<ZKPJob>(kitchen->copy());
    const auto into = job("Into", customer("Acme"));
    const auto replaced = reference("Aaa");
    // Gives the target a reference of its own, which would sort before Bolt, so that the later
    // check proves it was overwritten by copyPropertiesFrom.
    into->setTopLevelCustomer(replaced);
    into->copyPropertiesFrom(*kitchen);
    const auto data = base::Archiver::archivedData(base::Value(kitchen));
    ASSERT_TRUE(data.has_value());
    const auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPJob>(*data);
    ASSERT_TRUE(read.has_value() && *read);
    // Has to come after the copy, the property copy and the archive. Able sorts before Bolt, so
    // the job changes sides while those three still answer with Zed.
    kitchen->setTopLevelCustomer(reference("Able"));
    EXPECT_EQ(bolt->compare(*kitchen), 1);
    EXPECT_EQ(kitchen->compare(*bolt), -1);
    // The copies keep the reference they were made with.
    for (const std::shared_ptr<ZKPJob>& made : {copied, into, *read}) {
        EXPECT_EQ(bolt->compare(*made), -1);
        EXPECT_EQ(made->compare(*bolt), 1);
    }
}

TEST_F(CustomerComparatorTest, JobsUnderOneCustomerSortByDepthThenName) {
    auto provider = FakeFinancialDataProvider::install();
    const auto acme = customer("Acme");
    const auto zed = job("Zed", acme);
    const auto able = job("Able", acme);
    const auto deep = job("Aaa", zed);
    const auto deeper = job("Bbb", able);
    const auto bolt = customer("Bolt");
    const auto digit = customer("1 Stop");
    const auto unnamed = customer(std::nullopt);
    const std::vector<std::shared_ptr<ZKPCustomer>> list{deeper, bolt, deep, zed, digit, unnamed, able, acme};
    // Depth counts before names: Acme:Zed precedes Acme:Able:Bbb, although a plain comparison of
    // the paths would reverse them. At equal depth the ancestors are compared first, so Bbb under
    // Able comes before Aaa under Zed. The unnamed customer leads, and the one starting with a
    // digit ends the list.
    const std::vector<std::string> expected{"-",           "Acme",         "Acme:Able", "Acme:Zed",
                                            "Acme:Able:Bbb", "Acme:Zed:Aaa", "Bolt",      "1 Stop"};
    EXPECT_EQ(sortedPaths(list), expected);
    EXPECT_GT(provider->parentNameReads, 0);  // parent names come from the data provider
}

TEST_F(CustomerComparatorTest, EmptyNamesSortWithoutLeavingTheRange) {
    // Many equal and empty names: a sort with an order that is not strict weak may read past the end.
    std::vector<std::shared_ptr<ZKPCustomer>> list;
    const auto top = customer("");
    // Makes 400 entries: a customer without a name for every third i and one with an empty name
    // otherwise, each followed by a job that is unnamed for odd i and "x" for even i.
    for (int i = 0; i < 200; ++i) {
        list.push_back(customer(i % 3 ? std::optional<std::string>("") : std::nullopt));
        list.push_back(job(i % 2 ? "" : "x", top));
    }
    std::mt19937 random(7);
    std::shuffle(list.begin(), list.end(), random);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    // Neighbours may be equal but not reversed, which is as much as an order with so many ties can
    // promise.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1]->compare(*list[i]), 0) << i;
}

TEST_F(CustomerComparatorTest, AParentChainThatReturnsEndsTheComparison) {
    // The walk stops at an ancestor met before: the same object, or another of the same id.
    const auto withId = [](std::shared_ptr<ZKPJob> made, const char* id) {
        made->setInternalId(std::string(id));
        return made;
    };
    const auto acme = customer("Acme");
    const auto a = withId(job("A", nullptr), "1");
    const auto b = withId(job("B", a), "2");
    a->setParent(b);  // a and b: parent names B and A
    const auto twin = withId(job("Twin", acme), "5");
    // The parent has the same id as the job itself, so the walk stops at its first step and never
    // reaches Acme.
    const auto leaf = withId(job("Leaf", twin), "5");        // no parent names
    const auto kitchen = withId(job("Kitchen", acme), "6");  // Acme
    struct Case {
        std::shared_ptr<ZKPJob> first, second;
        int order;
    };
    // With parent names B and A, job a sorts after b. Leaf has no parent names, and a missing name
    // precedes Acme, so it comes before both Kitchen and Twin. Those two share customer and depth,
    // which leaves Kitchen before Twin by name.
    const Case cases[] = {{a, b, 1}, {leaf, kitchen, -1}, {leaf, twin, -1}, {kitchen, twin, -1}};
    for (const bool throughProvider : {false, true}) {
        std::optional<FakeFinancialDataProvider::Installed> provider;
        // The optional keeps the provider installed until the end of this pass; in the first pass
        // it stays empty, and the parent pointers are walked instead.
        if (throughProvider) provider.emplace(std::make_shared<FakeFinancialDataProvider>());
        for (const auto& c : cases) {
            EXPECT_EQ(c.first->compare(*c.second), c.order) << *c.first->name() << " / " << *c.second->name();
            EXPECT_EQ(c.second->compare(*c.first), -c.order)
                << *c.second->name() << " / " << *c.first->name();
        }
    }
    a->setParent(nullptr);  // (lets the pair go)
}

TEST_F(CustomerComparatorTest, TheParentWalkOrdersAsTheProvidersParentNames) {
    // Customers and jobs of every shape: shared ancestors, chains past eight parents, equal, empty and
    // non-letter names, a repeated id and a cycle, and jobs whose parent changed, copied or copied into.
    std::mt19937 random(23);
    const char* names[] = {"Acme", "acme", "Bolt", "", "1 Stop", "Zed", "Éclair"};
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::shared_ptr<ZKPCustomer>> list;
    // The sixth customer has no name at all, while the others may draw the empty one.
    for (int i = 0; i < 6; ++i)
        list.push_back(customer(i == 5 ? std::nullopt : std::optional<std::string>(names[pick(7)])));
    std::vector<std::shared_ptr<ZKPJob>> jobs;
    for (int i = 0; i < 40; ++i) {
        // Chains of twelve below a customer, and some jobs beside them.
        const auto parent = i % 12 ? std::shared_ptr<ZKPCustomer>(jobs.back()) : list[pick(list.size())];
        jobs.push_back(job(names[pick(7)], parent));
        // Jobs 37 to 39 repeat the ids J0 to J2 of jobs 0 to 2.
        jobs.back()->setInternalId("J" + std::to_string(i % 37));  // ids shared across chains
        list.push_back(jobs.back());
        if (i % 5 == 0) list.push_back(job(names[pick(7)], list[pick(list.size())]));
    }
    const auto a = job("A", nullptr);
    const auto b = job("B", a);
    a->setParent(b);
    list.push_back(a);
    list.push_back(b);
    jobs[9]->setInternalId("J27");  // the walks up from jobs 9 to 11 end below job 27, of that id
    // Job 9 now walks through 8, 7, 30, 29 and 28 and stops at 27, whose id it carries itself. The
    // changes are made after the chains are built, so parents that were already linked must be
    // followed anew.
    jobs[7]->setParent(jobs[30]);
    jobs[15]->setParent(list[1]);
    // Stored as a customer, like the other entries, so the loops below reach the job's order
    // through the base type.
    list.push_back(std::static_pointer_cast<ZKPCustomer>(jobs[12]->copy()));
    const auto into = job("Into", list[0]);
    into->copyPropertiesFrom(*jobs[20]);
    list.push_back(into);

    // Records the order of every pair, including each entry with itself, while no provider is
    // installed. It must be filled before the install below, or both passes would take the same
    // route.
    std::vector<int> walked;
    for (const auto& x : list)
        for (const auto& y : list) walked.push_back(x->compare(*y));
    const auto provider = FakeFinancialDataProvider::install();
    std::size_t at = 0;
    // The loops have to visit the pairs in the same order as above, since the running index is the
    // only link to the recorded results.
    for (const auto& x : list)
        for (const auto& y : list) {
            EXPECT_EQ(x->compare(*y), walked[at])
                << x->fullPathName().value_or("-") << " / " << y->fullPathName().value_or("-");
            ++at;
        }
    // Proves that the second pass did ask the provider; without this the comparison could succeed
    // by walking the pointers twice.
    EXPECT_GT(provider->parentNameReads, 0);
    a->setParent(nullptr);  // (lets the pair go)
}

namespace {

// Answers 0 for any pair, to show whose order a comparison takes.
class EverythingEqual : public ZKPJobComparator {
public:
    // A tie is an answer the built-in orders do not give for the pairs it is used on, so a 0 can
    // only come from this class.
    int compareTo(const ZKPCustomer&, const ZKPCustomer&) const override { return 0; }
};

}  // namespace

TEST_F(CustomerComparatorTest, TheComparatorSetLastDecides) {
    // The built-in orders, a comparator of another class, none, and one set by key, on customers and jobs.
    const auto acme = customer("Acme");
    const auto kitchen = job("Kitchen", acme);
    const auto garage = job("Garage", acme);
    struct Case {
        const char* what;
        std::shared_ptr<ZKPCustomer> first, second;
        // Null stands for no comparator, and the test expects to read that null back.
        std::shared_ptr<ZKPCustomerComparator> comparator;
        bool byKey;
        int order;
    };
    const Case cases[] = {
        {"the job comparator", kitchen, garage, std::make_shared<ZKPJobComparator>(), false, 1},
        {"the customer comparator on a job", kitchen, garage, std::make_shared<ZKPCustomerComparator>(), false, 1},
        {"the customer comparator against a customer", kitchen, acme, std::make_shared<ZKPCustomerComparator>(),
         false, 1},
        {"the job comparator on a customer", acme, kitchen, std::make_shared<ZKPJobComparator>(), false, -1},
        {"another class", kitchen, garage, std::make_shared<EverythingEqual>(), false, 0},
        {"another class by key", acme, kitchen, std::make_shared<EverythingEqual>(), true, 0},
        {"none", kitchen, garage, nullptr, false, 1},
        {"none by key", acme, customer("Bolt"), nullptr, true, 1},
    };
    for (const auto& c : cases) {
        // The same property can also be set by its key, with an empty value for none. The call
        // must return true, meaning that the key was accepted.
        if (c.byKey)
            EXPECT_TRUE(c.first->setValueForKey(c.comparator ? base::Value(c.comparator) : base::Value(), "comparator"))
                << c.what;
        else
            c.first->setComparator(c.comparator);
        EXPECT_EQ(c.first->comparator(), c.comparator) << c.what;
        EXPECT_EQ(c.first->compare(*c.second), c.order) << c.what;
        // The customers and jobs are shared between rows, so the comparator is taken off again and
        // does not stay on an object that a later row uses.
        c.first->setComparator(nullptr);
    }
}
