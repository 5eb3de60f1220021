#include "json/ZKPJSONWrapper.h"

#include <gtest/gtest.h>

namespace {

std::string text(const std::optional<base::Value>& v) { return v ? v->stringValue() : "<none>"; }

TEST(ZKPJSONWrapperTest, WritesCreateDictionariesAndRemoveLeaves) {
    base::Dictionary d;
    setJSONValue(d, base::Value("x"), "a.b.c");
    EXPECT_EQ(text(jsonValueForKeyPath(d, "a.b.c")), "x");
    setJSONValue(d, std::nullopt, "a.b.c");
    ASSERT_TRUE(jsonValueForKeyPath(d, "a.b"));
    EXPECT_TRUE(jsonValueForKeyPath(d, "a.b")->asDictionary()->empty());
    setJSONValue(d, base::Value(1), "");
    EXPECT_EQ(d.get("").integerValue(), 1);
}

TEST(ZKPJSONWrapperTest, ArraySteps) {
    base::Dictionary d;
    for (const char* v : {"1", "2", "3"}) setJSONValue(d, base::Value(v), "list[-1]");
    setJSONValue(d, base::Value("0"), "list[0]");
    setJSONValue(d, base::Value("f"), "list[]");
    EXPECT_EQ(d.get("list").description(), base::Value(base::Array{"f", "0", "1", "2", "3"}).description());

    setJSONValue(d, base::Value("n"), "items[-1].name");
    setJSONValue(d, base::Value("c"), "items[0].code");
    ASSERT_EQ(d.get("items").count(), 1u);
    EXPECT_EQ(text(jsonValueForKeyPath(d, "items[0].name")), "n");
    EXPECT_EQ(text(jsonValueForKeyPath(d, "items[-1].code")), "c");
    setJSONValue(d, base::Value("r"), "BatchItemRequest[-1].bId");
    setJSONValue(d, base::Value("s"), "BatchItemRequest[-1].bId");
    EXPECT_EQ(d.get("BatchItemRequest").count(), 2u);
    EXPECT_EQ(text(jsonValueForKeyPath(d, "BatchItemRequest[1].bId")), "s");

    // Out of reach and malformed steps write nothing.
    setJSONValue(d, base::Value("x"), "items[5].name");
    setJSONValue(d, base::Value("x"), "items[-3].name");
    setJSONValue(d, base::Value("x"), "bad[0.name");
    setJSONValue(d, base::Value("x"), "list.deeper");  // through a value that is no dictionary
    EXPECT_EQ(d.get("items").count(), 1u);
    EXPECT_FALSE(d.contains("bad"));

    std::int32_t index = 99;
    EXPECT_EQ(zkp_getArrayPropertyForKey("Line[3]", &index), "Line");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(zkp_getArrayPropertyForKey("Line[]", &index), "Line");
    EXPECT_EQ(index, -1);
    index = 99;
    EXPECT_FALSE(zkp_getArrayPropertyForKey("Line", &index));
    EXPECT_FALSE(zkp_getArrayPropertyForKey("Line[2", &index));
    EXPECT_EQ(index, 99);
}

TEST(ZKPJSONWrapperTest, Reads) {
    base::Dictionary d;
    setJSONValue(d, base::Value(base::Array{"a", "b", "c"}), "list");
    setJSONValue(d, base::Value(base::Array{}), "empty");
    setJSONValue(d, base::Value(base::Dictionary{}), "a");
    setJSONValue(d, base::Value("v1"), "rows[-1].id");
    setJSONValue(d, base::Value("v2"), "rows[-1].id");
    setJSONValue(d, base::Value("s"), "scalar");
    setJSONValue(d, base::Value("deep"), "d.e.e.p");
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"list[-1]", "c"}, {"list[0]", "a"},   {"list[]", "a"},      {"empty[-1]", "<none>"}, {"list[5]", "<none>"},
        {"list[-2]", "<none>"}, {"a.b", "<none>"}, {"x[0].y", "<none>"}, {"list[0].y", "<none>"}, {"list[0", "<none>"},
        {"rows[1].id", "v2"}, {"scalar.x", "<none>"}, {"d.e.e.p", "deep"}, {"d.e.x.p", "<none>"},
        {"d.e.e.p.q", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(jsonValueForKeyPath(d, c.path)), c.expected) << c.path;
    // Without brackets, a key-value path: through an array, each element's value.
    EXPECT_EQ(jsonValueForKeyPath(d, "rows.id")->description(), base::Value(base::Array{"v1", "v2"}).description());

    const base::Array values = jsonValuesForKeyPaths(d, {"list[1]", "missing", "rows[0].id"});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].stringValue(), "b");
    EXPECT_TRUE(values[1].isNull());
    EXPECT_EQ(values[2].stringValue(), "v1");
    EXPECT_EQ(valueFromKeySteps(d, {})->count(), d.size());
    EXPECT_EQ(valueFromKeySteps(d, {"rows", "id"})->count(), 2u);
}

TEST(ZKPJSONWrapperTest, KeyValuePairsSkipMissingValues) {
    base::Dictionary d;
    setJSONKeyValuePairs(d, {{"Name", base::Value("n")}, {"Ref.value", std::nullopt}, {"Ref.name", base::Value("r")}});
    EXPECT_EQ(text(jsonValueForKeyPath(d, "Name")), "n");
    EXPECT_EQ(text(jsonValueForKeyPath(d, "Ref.name")), "r");
    EXPECT_FALSE(jsonValueForKeyPath(d, "Ref.value"));
}

}  // namespace
