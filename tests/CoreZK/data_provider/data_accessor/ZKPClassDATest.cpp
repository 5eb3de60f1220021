#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"

namespace {

using accessortest::json;

base::Value entry(const std::string& id, const std::string& name, const std::string& parent = "",
                  bool active = true, std::string_view subKey = "SubClass") {
    std::string text =
        base::format(R"({"Id":"%@","Name":"%@","Active":%@,"%@":%@,"FullyQualifiedName":"%@")", id, name,
                     active ? "true" : "false", subKey, parent.empty() ? "false" : "true", name);
    if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
    return json(text + R"(,"MetaData":{"CreateTime":"2024-01-02T03:04:05Z"}})");
}

template <class DA>
std::vector<std::string> ids(const typename DA::EntryList& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e->internalId().value_or("?"));
    return out;
}

class ClassDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        classes = ZKPClassDA::accessor();
        ASSERT_TRUE(classes);
    }
    void write(const std::string& id, const std::string& name, const std::string& parent = "",
               bool active = true) {
        ASSERT_TRUE(classes->updateOneEntity(entry(id, name, parent, active)));
    }
    std::shared_ptr<ZKPClassDA> classes;
};

TEST_F(ClassDATest, TreeInNameOrderUpperCaseFirst) {
    write("b", "beta");
    write("a", "Alpha");
    write("z", "Zulu");
    write("a2", "second", "a");
    write("a1", "First", "a");
    write("off", "Closed", "", false);
    write("under", "Under closed", "off");
    const auto tree = classes->getAllClassesSortedBy(std::nullopt);
    ASSERT_EQ(ids<ZKPClassDA>(tree), (std::vector<std::string>{"a", "a1", "a2", "z", "b"}));
    EXPECT_EQ(tree[1]->parent(), tree[0]);
    EXPECT_TRUE(tree[1]->isSubClass());
    EXPECT_EQ(tree[1]->fullyQualifiedName(), "First");
}

TEST_F(ClassDATest, ByIdReadsDeletedRowsAndResolvesTheParentChain) {
    write("p", "Parent");
    write("c", "Child", "p");
    write("g", "Grand", "c");
    ASSERT_TRUE(classes->markEntityAsDeleted(json(R"({"Id":"g"})")));
    classes->clearMemCache();
    auto grand = classes->getClassById(std::string("g"));
    ASSERT_TRUE(grand);
    ASSERT_TRUE(grand->parent());
    EXPECT_EQ(grand->parent()->name(), "Child");
    ASSERT_TRUE(grand->parent()->parent());
    EXPECT_EQ(grand->parent()->parent()->name(), "Parent");
    EXPECT_TRUE(classes->getAllClassesSortedBy(std::nullopt).size() == 2);

    write("g", "Grand", "c");  // written again: live
    classes->clearMemCache();
    EXPECT_EQ(ids<ZKPClassDA>(classes->getAllClassesSortedBy(std::nullopt)),
              (std::vector<std::string>{"p", "c", "g"}));
}

TEST_F(ClassDATest, AMissingParentMakesATopLevelEntry) {
    write("c", "Child", "gone");
    auto child = classes->getClassById(std::string("c"));
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->parentId());
    EXPECT_FALSE(child->isSubClass());
    EXPECT_EQ(ids<ZKPClassDA>(classes->getAllClassesSortedBy(std::nullopt)), std::vector<std::string>{"c"});
}

TEST_F(ClassDATest, AStoredParentLoopEnds) {
    write("x", "X", "y");
    write("y", "Y", "x");
    classes->clearMemCache();
    EXPECT_TRUE(classes->getClassById(std::string("x")));
    EXPECT_TRUE(classes->getAllClassesSortedBy(std::nullopt).empty());
}

TEST_F(ClassDATest, DuplicateNames) {
    write("p", "Parent");
    write("c", "Fuel", "p");
    write("old", "Retired", "", false);
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::optional<std::string> parent;
        bool duplicate;
    };
    const Case cases[] = {
        {"FUEL", std::nullopt, "p", true},
        {"fuel", std::string("other"), "p", true},
        {"Fuel", std::string("c"), "p", false},
        {"Parent", std::nullopt, std::nullopt, true},
        {"PARENT", std::nullopt, std::nullopt, false},
        {"Retired", std::nullopt, std::nullopt, false},  // only active live entries count
    };
    for (const auto& c : cases) {
        ZKPClass candidate;
        candidate.setName(std::string(c.name));
        candidate.setInternalId(c.id);
        candidate.setParentId(c.parent);
        candidate.setIsSubClass(c.parent.has_value());
        EXPECT_EQ(classes->isDuplicateClassName(candidate), c.duplicate) << c.name;
    }
}

TEST_F(ClassDATest, DepartmentsShareTheDesignOverTheirOwnTable) {
    auto departments = ZKPDepartmentDA::accessor();
    ASSERT_TRUE(departments);
    ASSERT_TRUE(departments->updateOneEntity(entry("d", "East", "", true, "SubDepartment")));
    ASSERT_TRUE(departments->updateOneEntity(entry("d1", "Store", "d", true, "SubDepartment")));
    EXPECT_EQ(rows("SELECT id, subDepartment FROM department_table_v3 ORDER BY id"),
              (std::vector<std::string>{"d|0", "d1|1"}));
    EXPECT_TRUE(rows("SELECT id FROM class_table_v3").empty());
    const auto tree = departments->getAllDepartmentsSortedBy(std::nullopt);
    ASSERT_EQ(ids<ZKPDepartmentDA>(tree), (std::vector<std::string>{"d", "d1"}));
    EXPECT_EQ(tree[1]->parent(), tree[0]);
    EXPECT_TRUE(departments->getDepartmentByName(std::string("East")));
    auto children = departments->getSubDepartmentsForDepartment(*tree[0]);
    ASSERT_TRUE(children);
    EXPECT_EQ(children->size(), 1u);
}

TEST_F(ClassDATest, TheV3TypesReachTheirAccessorsAndBatchesWriteThroughThem) {
    const std::pair<const char*, const char*> types[] = {{"Account", "ZKPAccountDA"},
                                                         {"Item", "ZKPItemDA"},
                                                         {"Class", "ZKPClassDA"},
                                                         {"Department", "ZKPDepartmentDA"}};
    for (const auto& [type, accessorClass] : types) {
        auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(type));
        ASSERT_TRUE(accessor) << type;
        EXPECT_EQ(accessor->className(), accessorClass);
    }
    std::optional<base::Date> mark;
    std::shared_ptr<ZKPError> error;
    EXPECT_EQ(ZKPDataAccessor::updateCacheWithV3Entities(
                  accessortest::batch(R"([{"Id":"1","Name":"East","Active":true,
                      "MetaData":{"LastUpdatedTime":"2024-01-02T03:04:05Z"}}])"),
                  std::string("Class"), std::nullopt, &mark, nullptr, &error),
              1u);
    EXPECT_FALSE(error);
    EXPECT_EQ(rows("SELECT id, name FROM class_table_v3"), std::vector<std::string>{"1|East"});
}

}  // namespace
