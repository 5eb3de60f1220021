/*
 * Checks a filter that keeps the last term and its results, so that a repeated term costs no new
 * search. The first tests cover construction, an absent array and the reuse of results, including
 * when isChanged reports a new one. The sorted-list test counts the calls to the match function to
 * see how far each search walks. The last one checks the default match function on its own.
 */
#include "reusable/ZKNStringArrayFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = ZKNStringArrayFilter::Strings;

TEST(ZKNStringArrayFilterTest, PlainInitializerIsRefused) {
    try {
        ZKNStringArrayFilter filter;
        FAIL() << "made a filter";
    } catch (const ZKNStringArrayFilter::Exception& e) {
        EXPECT_EQ(e.name(), "InvalidInitializer");
        EXPECT_STREQ(e.what(), "Call one of the other initializers");
    }
}

TEST(ZKNStringArrayFilterTest, EmptyArrayAnswersItselfUnchanged) {
    ZKNStringArrayFilter filter(std::nullopt);
    // With no array, a term, an empty term and no term at all give the same answer, and none
    // counts as a change.
    for (const std::optional<std::string>& term : {std::optional<std::string>("a"), std::optional<std::string>(""),
                                                   std::optional<std::string>()}) {
        EXPECT_TRUE(filter.filter(term).empty());
        EXPECT_FALSE(filter.isChanged());
    }
}

TEST(ZKNStringArrayFilterTest, ReusesTheResultOfTheSameTerm) {
    ZKNStringArrayFilter filter(Strings{"Abby", "Cab", "Zed"});
    // An empty term matches nothing, yet the first search counts as a change. No term after an
    // empty one does not, so the two are treated as the same term.
    EXPECT_TRUE(filter.filter("").empty());
    EXPECT_TRUE(filter.isChanged());
    EXPECT_TRUE(filter.filter(std::nullopt).empty());
    EXPECT_FALSE(filter.isChanged());

    EXPECT_EQ(filter.filter("ab"), (Strings{"Abby"}));
    EXPECT_TRUE(filter.isChanged());
    // Plants a result that no search could produce. Getting it back proves that the stored result
    // was reused, as a fresh walk would answer Abby.
    filter.setPreviousResults({"kept"});
    EXPECT_EQ(filter.filter("AB"), (Strings{"kept"}));
    EXPECT_FALSE(filter.isChanged());
    // Case and surrounding white space do not make a new term.
    EXPECT_EQ(filter.filter("  ab\n"), (Strings{"kept"}));
    EXPECT_FALSE(filter.isChanged());
    EXPECT_EQ(filter.searchTerm(), "ab");

    // A blank term trims to empty, which differs from the stored one, so the result is cleared and
    // reported as changed.
    EXPECT_TRUE(filter.filter(" ").empty());
    EXPECT_TRUE(filter.isChanged());

    filter.filter("ab");
    // A new array must drop the stored term and result, otherwise the same term would still answer
    // from the old array.
    filter.updateArray(Strings{"Abe"});
    EXPECT_EQ(filter.searchTerm(), std::nullopt);
    EXPECT_TRUE(filter.previousResults().empty());
    EXPECT_EQ(filter.filter("ab"), (Strings{"Abe"}));
    EXPECT_TRUE(filter.isChanged());
}

// Over a sorted list the walk stops after the run of matches, and a longer term filters the last result.
TEST(ZKNStringArrayFilterTest, SortedListStopsEarlyAndNarrows) {
    std::vector<std::string> tested;
    const Strings fruit{"apple", "apricot", "banana", "blueberry"};
    // Records each element tested and leaves the decision to the default match, so the order and
    // number of calls can be checked without changing the results.
    auto counting = [&tested](const std::string& term, const std::string& element) {
        tested.push_back(element);
        return ZKNStringArrayFilter::stringCompare(term, element);
    };

    ZKNStringArrayFilter sorted(fruit, counting);
    sorted.setIsArraySorted(true);
    EXPECT_EQ(sorted.filter("a"), (Strings{"apple", "apricot"}));
    // The walk ends at banana, the first miss after a match, so blueberry is never tested.
    EXPECT_EQ(tested, (Strings{"apple", "apricot", "banana"}));
    tested.clear();
    // The new term extends the last one, whatever its case, so only the two earlier results are
    // tested again.
    EXPECT_EQ(sorted.filter("Ap"), (Strings{"apple", "apricot"}));
    EXPECT_EQ(tested, (Strings{"apple", "apricot"}));
    tested.clear();
    // This term does not extend the last one, so the whole list is walked. The misses on apple and
    // apricot come before the first match and must not end the walk.
    EXPECT_EQ(sorted.filter("b"), (Strings{"banana", "blueberry"}));
    EXPECT_EQ(tested, fruit);

    tested.clear();
    ZKNStringArrayFilter unsorted(fruit, counting);
    EXPECT_EQ(unsorted.filter("a"), (Strings{"apple", "apricot"}));
    EXPECT_EQ(tested, fruit);
    tested.clear();
    // Without the sorted flag a longer term is no shortcut either: all four elements are tested
    // again.
    EXPECT_EQ(unsorted.filter("ap"), (Strings{"apple", "apricot"}));
    EXPECT_EQ(tested, fruit);
}

TEST(ZKNStringArrayFilterTest, DefaultMatchTakesWholeOrWordPrefixes) {
    // A term has to begin the whole text or one of its words. It may run across a space from the
    // start, as "new y" does, but not from inside a word, as "w y" would. An empty term matches
    // nothing, and a double space does not hide the word after it.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"yo", "New York", true},     {"new y", "New York", true}, {"w y", "New York", false},
        {"NEW", "New York", true},    {"ork", "New York", false},  {"", "New York", false},
        {"a", "", false},             {"b", "a  b", true},
    };
    for (const auto& [term, element, matches] : cases)
        EXPECT_EQ(ZKNStringArrayFilter::stringCompare(term, element), matches) << term << " / " << element;
}

}  // namespace
