#include "framework_extensions/Array+ZKPArrayExtensions.h"

#include <gtest/gtest.h>

#include "base/ClassBuilder.h"
#include "base/Error.h"

namespace {

class TestLine : public base::Object {
public:
    TestLine() = default;
    TestLine(std::string name, base::Value amount) : name_(std::move(name)), amount_(std::move(amount)) {}
    std::string name_;
    base::Value amount_;
};

const base::Class& kTestLineClass =
    base::ClassBuilder<TestLine>("TestLine")
        .property("name", &TestLine::name_)
        .property("amount", &TestLine::amount_)
        .operation("toV3Map", [](TestLine& line, const std::vector<base::Value>&) {
            return base::Value(base::Dictionary{{"Name", line.name_}});
        })
        .operation("nothing");

base::Value line(std::string name, base::Value amount = {}) {
    return base::Value(std::make_shared<TestLine>(std::move(name), std::move(amount)));
}

std::vector<std::string> names(const base::Array& array) {
    std::vector<std::string> out;
    for (const base::Value& v : array) out.push_back(base::valueForKey(v, "name").stringValue());
    return out;
}

base::Array numbers(int count) {
    base::Array out;
    for (int i = 0; i < count; ++i) out.emplace_back(i);
    return out;
}

TEST(ArrayExtensions, SortByProperty) {
    (void)kTestLineClass;
    const base::Array lines = {line("b", 2), line("a", base::Decimal::fromString("10.5")), line("c"),
                               line("d", 2), line("e", -1)};
    EXPECT_EQ(names(sortByProperty(lines, "amount", true)), (std::vector<std::string>{"c", "e", "b", "d", "a"}));
    EXPECT_EQ(names(sortByProperty(lines, "amount", false)), (std::vector<std::string>{"a", "b", "d", "e", "c"}));
    EXPECT_EQ(names(sortByProperty(lines, "name", false)), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(names(lines), (std::vector<std::string>{"b", "a", "c", "d", "e"}));

    const base::Array dicts = {base::Dictionary{{"when", base::Date(20)}}, base::Dictionary{{"when", base::Date(10)}}};
    EXPECT_EQ(sortByProperty(dicts, "when", true)[0]["when"], base::Value(base::Date(10)));
}

TEST(ArrayExtensions, MappingAndFiltering) {
    const base::Array lines = {line("a"), line("b")};
    const base::Array maps = toV3Map(lines);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[1]["Name"].stringValue(), "b");
    EXPECT_THROW((void)collect(lines, "nothing"), base::InternalInconsistency);
    EXPECT_THROW((void)collect({base::Value(3)}, "toV3Map"), base::InternalInconsistency);

    EXPECT_EQ(collectWithBlock(numbers(3), [](const base::Value& v) { return base::Value(v.integerValue() * 10); }),
              (base::Array{0, 10, 20}));
    EXPECT_EQ(zkp_filteredArrayUsingBlock(numbers(6), [](const base::Value& v) { return v.integerValue() % 2 == 1; }),
              (base::Array{1, 3, 5}));
    EXPECT_EQ(arrayWithElementsInReverseOrder(numbers(3)), (base::Array{2, 1, 0}));
    EXPECT_EQ(intersectionWithArray({1, 2, 2, 3, "x"}, {"x", 2, 4, 2}), (base::Array{2, "x"}));
}

TEST(ArrayExtensions, InsertingObjects) {
    struct Case {
        std::size_t index;
        base::Array expected;
    } const cases[] = {
        {0, {8, 9, 0, 1, 2}},
        {1, {0, 8, 9, 1, 2}},
        {3, {0, 1, 2, 8, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(zkp_arrayByInsertingObjects(numbers(3), {8, 9}, c.index), c.expected);
    EXPECT_THROW((void)zkp_arrayByInsertingObjects(numbers(3), {8}, 4), base::InternalInconsistency);
}

TEST(ArrayExtensions, SQLQuoting) {
    struct Case {
        base::Array values;
        std::string joined;
    } const cases[] = {
        {{}, ""},
        {{"42"}, R"("42")"},
        {{"42", 7}, R"("42","7")"},
        {{"a\"b", "c"}, R"("a""b","c")"},
        {{"x\") OR 1=1 --"}, R"("x"") OR 1=1 --")"},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedAndCommaSeparatedValues(c.values), c.joined);
    EXPECT_EQ(quotedArray({"1", "it\"s"}), (base::Array{R"("1")", R"("it""s")"}));
}

TEST(ArrayExtensions, Groups) {
    struct Case {
        int count;
        std::size_t length;
        bool stopAfterFirst;
        std::vector<std::size_t> sizes;
    } const cases[] = {
        {450, 200, false, {200, 200, 50}},
        {450, 200, true, {200}},
        {400, 200, false, {200, 200}},
        {3, 1, false, {1, 1, 1}},
        {0, 100, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> sizes;
        base::Array seen;
        enumerateObjectsInGroupsOfLength(numbers(c.count), c.length, [&](const base::Array& group) {
            sizes.push_back(group.size());
            seen.insert(seen.end(), group.begin(), group.end());
            return !c.stopAfterFirst;
        });
        EXPECT_EQ(sizes, c.sizes) << c.count << "/" << c.length;
        if (!c.stopAfterFirst) {
            EXPECT_EQ(seen, numbers(c.count));
        }
    }
    EXPECT_THROW(enumerateObjectsInGroupsOfLength(numbers(3), 0, [](const base::Array&) { return true; }),
                 base::InternalInconsistency);
}

TEST(ArrayExtensions, Partitions) {
    const base::Array lines = {line("a", 1), line("b"), line("c", 2), line("d", 1), line("e", 2)};
    const base::Array groups = partitionUsingKey(lines, "amount");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(names(*groups[0].asArray()), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(names(*groups[1].asArray()), (std::vector<std::string>{"c", "e"}));

    const base::Array parity = partitionUsingBlock(numbers(7), [](const base::Value& v) {
        return v.integerValue() == 6 ? base::Value() : base::Value(v.integerValue() % 3);
    });
    EXPECT_EQ(parity, (base::Array{base::Array{0, 3}, base::Array{1, 4}, base::Array{2, 5}}));
}

}  // namespace
