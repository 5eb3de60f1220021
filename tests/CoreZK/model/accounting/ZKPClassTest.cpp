/*
 * Checks the parent-child behaviour that ZKPClass and ZKPDepartment have in common, and the places
 * where the two differ. Fake list accessors supply the entries, so a parent known only by its id
 * can be looked up while levels, names, validation and copies walk upwards. The tests cover
 * parents that cannot be found and parents that form a loop, where each walk has to end. Archives
 * are the main difference: a class keeps a bare parent id, a department only one backed by a
 * parent object.
 */
#include "model/accounting/ZKPClass.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeListAccessors.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPDepartment.h"

using accountingtest::FakeClassDA;
using accountingtest::FakeDepartmentDA;

namespace {

// Maps success to 0, so that tables can list passing and failing rows in one column.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

// Archives an entry and reads it back, answering null when either step fails. EXPECT is used
// because gtest's ASSERT macros return without a value and so cannot stand in a function that
// returns one; callers check for null themselves.
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& entry) {
    const auto data = base::Archiver::archivedData(base::Value(entry));
    EXPECT_TRUE(data.has_value());
    if (!data) return nullptr;
    const auto read = base::Unarchiver::unarchivedObjectOfClass<T>(*data);
    EXPECT_TRUE(read.has_value());
    return read ? *read : nullptr;
}

// A chain of classes "L0" (top) to "L<depth>", ids "c0" ... in the fake; answers the deepest.
std::shared_ptr<ZKPClass> chain(FakeClassDA& classes, int depth) {
    // The top class gets no parent id. Each later one names its predecessor, which is already in
    // the fake, so the class returned sits at level `depth`.
    std::shared_ptr<ZKPClass> last = classes.add("c0", "L0");
    for (int i = 1; i <= depth; ++i)
        last = classes.add("c" + std::to_string(i), "L" + std::to_string(i), "c" + std::to_string(i - 1));
    return last;
}

class ClassCycleTest : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST(ClassTest, ANewClassIsATopLevelEntry) {
    ZKPClass made;
    EXPECT_TRUE(made.isActive());
    EXPECT_FALSE(made.isSubClass());
    EXPECT_EQ(made.level(), 0u);
    const base::Dictionary body = made.toV3Dictionary();
    // The flag is written even when false, whereas the parent reference is left out completely.
    EXPECT_EQ(body["SubClass"], base::Value(false));
    EXPECT_FALSE(body.contains("ParentRef"));
    EXPECT_EQ(made.entityType(), "Class");
    EXPECT_EQ(made.v3EntityType(), "Class");
    EXPECT_EQ(ZKPDepartment().entityType(), "Department");
    EXPECT_EQ(ZKPDepartment().toV3Dictionary()["SubDepartment"], base::Value(false));
}

TEST(ClassTest, SetParentDerivesTheIdAndFlag) {
    auto parent = std::make_shared<ZKPClass>();
    parent->setInternalId("5");
    ZKPClass child;
    // One call keeps three things in step: the parent object, its id and the flag. Passing null
    // clears the id and the flag again.
    child.setParent(parent);
    EXPECT_EQ(child.parentId(), "5");
    EXPECT_TRUE(child.isSubClass());
    EXPECT_EQ(child.toV3Dictionary()["ParentRef"], base::Value(base::Dictionary{{"value", "5"}}));
    child.setParent(nullptr);
    EXPECT_EQ(child.parentId(), std::nullopt);
    EXPECT_FALSE(child.isSubClass());
}

TEST(ClassTest, ParentAndLeafNameNamesTheTopAncestor) {
    auto classes = FakeClassDA::install();
    const auto twoDown = chain(*classes, 2);
    // With more than one ancestor only the top and the leaf are shown, joined by an ellipsis: L0,
    // L1, L2 becomes "L0 … L2". A direct child of the top uses a colon, and a top entry shows just
    // its own name.
    EXPECT_EQ(twoDown->parentAndLeafName(), "L0 \u2026 L2");
    EXPECT_EQ(classes->entries[1]->parentAndLeafName(), "L0:L1");
    EXPECT_EQ(classes->entries[0]->parentAndLeafName(), "L0");
    EXPECT_EQ(chain(*classes, 4)->parentAndLeafName(), "L0 \u2026 L4");

    auto departments = FakeDepartmentDA::install();
    departments->add("d0", "Region");
    departments->add("d1", "City", "d0");
    EXPECT_EQ(departments->add("d2", "Shop", "d1")->parentAndLeafName(), "Region \u2026 Shop");
}

TEST(ClassTest, AnUnreadableParentStillCountsOneLevel) {
    FakeClassDA::install();
    ZKPClass orphan;
    orphan.setName("Orphan");
    // No entry has this id. The id alone makes the class one level deep, but there is no ancestor
    // name to show, so the leaf name stands by itself.
    orphan.setParentId("missing");
    EXPECT_EQ(orphan.level(), 1u);
    EXPECT_EQ(orphan.parentAndLeafName(), "Orphan");
}

TEST(ClassTest, ValidationKeepsTheLastFailure) {
    auto classes = FakeClassDA::install();
    struct Row {
        int depth;
        bool duplicate;
        std::int64_t code;
    };
    // Depth 4 is the deepest level allowed and depth 5 gives 6603. The row with depth 5 and a
    // duplicate breaks both rules and reports 6604, because the later duplicate check replaces the
    // earlier failure.
    for (const Row& row : {Row{4, false, 0}, Row{5, false, 6603}, Row{5, true, 6604}, Row{1, true, 6604}}) {
        // Each chain starts again at c0, so the entries of the previous row have to go first.
        classes->entries.clear();
        const auto deepest = chain(*classes, row.depth);
        ZKPClass checked;
        // The duplicate differs in case, "l5" against the existing "L5", which shows that sibling
        // names are compared without regard to case.
        checked.setName(row.duplicate ? "l" + std::to_string(row.depth) : "New");
        // Takes the parent of the deepest class, making the checked one its sibling. It thus has
        // the same level, and a duplicate name collides under the same parent.
        checked.setParentId(deepest->parentId());
        EXPECT_EQ(checked.level(), static_cast<std::uint64_t>(row.depth));
        EXPECT_EQ(codeOf(checked.validateClass()), row.code) << row.depth << row.duplicate;
    }

    ZKPClass unnamed;
    unnamed.setParentId("c5");  // the name check decides alone
    EXPECT_EQ(codeOf(unnamed.validateClass()), 6600);
    unnamed.setName("A\"B");
    EXPECT_EQ(codeOf(unnamed.validateClass()), 6605);
    // One character over the limit of 100.
    unnamed.setName(std::string(101, 'n'));
    EXPECT_EQ(codeOf(unnamed.validateClass()), 6601);
}

TEST(ClassTest, DepartmentValidationChecksTheFullNameToo) {
    auto departments = FakeDepartmentDA::install();
    std::shared_ptr<ZKPDepartment> last = departments->add("d0", "D0");
    for (int i = 1; i <= 5; ++i)
        last =
            departments->add("d" + std::to_string(i), "D" + std::to_string(i), "d" + std::to_string(i - 1));
    struct Row {
        std::size_t fullNameLength;
        std::string parentId;
        std::string name;
        std::int64_t code;
    };
    // Later checks win again. A full name of 101 gives 6652 under d0. Under d4 the entry would be
    // at level 5, so 6653 replaces it, and the name "d5" also matches D5 there, giving 6654. A
    // full name of 100 under d3, at level 4, passes. In the last row the colon in the name itself
    // yields 6655.
    for (const Row& row : {Row{101, "d0", "New", 6652}, Row{101, "d4", "New", 6653},
                           Row{101, "d4", "d5", 6654}, Row{100, "d3", "New", 0}, Row{10, "", ":", 6655}}) {
        ZKPDepartment checked;
        checked.setName(row.name);
        checked.setFullyQualifiedName(std::string(row.fullNameLength, 'f'));
        // An empty string in the table means a top-level department, so no parent id is set at
        // all.
        if (!row.parentId.empty()) checked.setParentId(row.parentId);
        EXPECT_EQ(codeOf(checked.validateDepartment()), row.code) << row.parentId << row.name;
    }
}

TEST(ClassTest, ArchivesKeepOrLoseTheParentIdAsTheKindDecodes) {
    FakeClassDA::install();
    FakeDepartmentDA::install();
    auto klass = std::make_shared<ZKPClass>();
    klass->setName("Sub");
    // Only the id and the flag are set, with no parent object, so whatever comes back must have
    // been stored in the archive directly.
    klass->setParentId("p");
    klass->setIsSubClass(true);
    klass->setFullyQualifiedName("Top:Sub");
    const auto readClass = roundTrip(klass);
    ASSERT_NE(readClass, nullptr);
    EXPECT_EQ(readClass->parentId(), "p");
    EXPECT_TRUE(readClass->isSubClass());
    EXPECT_EQ(readClass->fullyQualifiedName(), "Top:Sub");

    auto department = std::make_shared<ZKPDepartment>();
    department->setName("Sub");
    department->setParentId("p");
    department->setIsSubDepartment(true);
    const auto readDepartment = roundTrip(department);
    ASSERT_NE(readDepartment, nullptr);
    // The same set-up loses both values for a department, as decoding takes them from the parent
    // object and there is none. Once setParent has supplied one, the id "p" and the flag survive.
    EXPECT_EQ(readDepartment->parentId(), std::nullopt);
    EXPECT_FALSE(readDepartment->isSubDepartment());

    auto parent = std::make_shared<ZKPDepartment>();
    parent->setInternalId("p");
    department->setParent(parent);
    const auto withParent = roundTrip(department);
    ASSERT_NE(withParent, nullptr);
    EXPECT_EQ(withParent->parentId(), "p");
    EXPECT_TRUE(withParent->isSubDepartment());
}

TEST(ClassTest, CopiesDeriveTheParentFromTheCopiedParent) {
    auto classes = FakeClassDA::install();
    const auto leaf = chain(*classes, 2);
    const auto copied = std::static_pointer_cast<ZKPClass>(leaf->copy());
    // The parent is copied too and not shared, so changing the copy's parent leaves the original's
    // alone. Its own link to c0 is kept, which is why the full name still reaches L0.
    EXPECT_NE(copied->parent(), classes->entries[1]);
    ASSERT_NE(copied->parent(), nullptr);
    EXPECT_EQ(copied->parentId(), "c1");
    EXPECT_EQ(copied->parent()->parentId(), "c0");
    EXPECT_EQ(copied->parentAndLeafName(), "L0 \u2026 L2");

    ZKPDepartment orphan;
    // The copy derives id and flag from the copied parent. This one cannot be found, so both are
    // dropped even though they were set on the original.
    orphan.setParentId("missing");
    orphan.setIsSubDepartment(true);
    const auto orphanCopy = std::static_pointer_cast<ZKPDepartment>(orphan.copy());
    EXPECT_EQ(orphanCopy->parentId(), std::nullopt);
    EXPECT_FALSE(orphanCopy->isSubDepartment());
}

TEST_P(ClassCycleTest, TwoClassesNamingEachOtherAsParentEndEveryWalk) {
    auto classes = FakeClassDA::install();
    // Runs once with parents held and once with parents read anew. In the second mode an entry met
    // again may be a different object, so a walk cannot rely on pointers to notice the loop.
    classes->freshReads = GetParam();
    auto first = classes->add("a", "A", "b");
    auto second = classes->add("b", "B", "a");
    // A has parent B, whose parent is A again: two steps, and then the walk stops. The name walk
    // ends before it returns to A, so B counts as the top and the result is "B:A". Validation does
    // not treat the loop as a failure.
    EXPECT_EQ(first->level(), 2u);
    EXPECT_EQ(first->parentAndLeafName(), "B:A");
    EXPECT_EQ(codeOf(first->validateClass()), 0);
    const auto copied = std::static_pointer_cast<ZKPClass>(first->copy());
    ASSERT_NE(copied->parent(), nullptr);
    // The copy cuts the loop: A's copy has a copy of B, and that one has no parent.
    EXPECT_EQ(copied->parent()->parent(), nullptr);

    auto departments = FakeDepartmentDA::install();
    departments->freshReads = GetParam();
    // The shortest loop, an entry that is its own parent. It counts one level but adds no ancestor
    // to the name.
    auto self = departments->add("s", "Self", "s");
    EXPECT_EQ(self->level(), 1u);
    EXPECT_EQ(self->parentAndLeafName(), "Self");
    departments->add("x", "X", "y");
    const auto pair = departments->add("y", "Y", "x");
    EXPECT_EQ(pair->level(), 2u);
    const auto read = roundTrip(pair);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->parentId(), "x");
    ASSERT_NE(read->parent(), nullptr);
    EXPECT_EQ(read->parent()->name(), "X");
    EXPECT_EQ(std::static_pointer_cast<ZKPDepartment>(pair->copy())->parent()->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(HeldAndFreshReads, ClassCycleTest, ::testing::Bool());
