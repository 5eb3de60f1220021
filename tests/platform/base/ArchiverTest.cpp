/*
 * Archives object graphs and reads them back, checking values, object identity, the layout of the
 * keyed archive and the refusal of what cannot be archived. ArchNode supplies graphs with shared
 * children, cycles and long chains; ArchKinds covers the scalar, data and container encodings.
 * Both write their fields to a coder under keys and read them back under the same keys, and both
 * are registered by name, which is how an archive refers to a class. Other tests look at the
 * property list inside the data and at archives kept in files.
 */
#include "base/Archiver.h"

#include <gtest/gtest.h>

#include "base/ClassBuilder.h"
#include "base/Coding.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "base/Unarchiver.h"
#include "support/TestHome.h"

namespace {

class ArchNode : public base::Object, public base::Coding {
public:
    std::string name;
    std::shared_ptr<ArchNode> left;
    std::shared_ptr<ArchNode> right;
    base::Value extra;

    void encodeWithCoder(base::Coder& c) const override {
        c.encodeObject(base::Value(name), "name");
        c.encodeObject(base::Value(left), "left");
        c.encodeObject(base::Value(right), "right");
        c.encodeObject(extra, "extra");
    }
    // The keys must match those in encodeWithCoder. In a cyclic graph a child decoded here may
    // point back to a node whose own initWithCoder has not returned yet, so code here must not
    // rely on its children being complete.
    bool initWithCoder(base::Coder& c) override {
        name = c.decodeObjectOfClass("String", "name").stringValue();
        left = c.decodeObjectOfClass<ArchNode>("left");
        right = c.decodeObjectOfClass<ArchNode>("right");
        extra = c.decodeObjectForKey("extra");
        return true;
    }
};

// Every kind a coder writes, under keys of its own.
class ArchKinds : public base::Object, public base::Coding {
public:
    bool flag = false;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    base::Data blob;
    // Written without keys, so they are told apart by order alone: decoding has to ask for them in
    // the order in which they were encoded.
    base::Data unkeyed1, unkeyed2;
    base::Value values;
    std::string dollar;

    void encodeWithCoder(base::Coder& c) const override {
        c.encodeBool(flag, "flag");
        c.encodeInt32(i32, "i32");
        c.encodeInt64(i64, "i64");
        c.encodeFloat(f, "f");
        c.encodeDouble(d, "d");
        c.encodeObject(base::Value(blob), "blob");
        c.encodeObject(values, "values");
        // The archive uses this key itself to point from an object to its class, so the coder has
        // to keep the two apart for both to survive.
        c.encodeObject(base::Value(dollar), "$class");  // a key of the archive's own spelling
        c.encodeDataObject(unkeyed1);
        c.encodeDataObject(unkeyed2);
    }
    bool initWithCoder(base::Coder& c) override {
        flag = c.decodeBoolForKey("flag");
        i32 = c.decodeInt32ForKey("i32");
        i64 = c.decodeInt64ForKey("i64");
        f = c.decodeFloatForKey("f");
        d = c.decodeDoubleForKey("d");
        blob = *c.decodeObjectOfClass("Data", "blob").asData();
        values = c.decodeObjectForKey("values");
        dollar = c.decodeObjectOfClass("String", "$class").stringValue();
        unkeyed1 = c.decodeDataObject().value_or(base::Data());
        unkeyed2 = c.decodeDataObject().value_or(base::Data());
        // The result is a check in itself: a missing key must read as 0 or false and must not
        // count as contained, or initWithCoder reports failure and the round trip fails with it.
        return c.decodeInt64ForKey("missing") == 0 && !c.decodeBoolForKey("missing") && !c.containsValueForKey("missing");
    }
};

// Initialised before main runs, so the class can be found by name when a test decodes it. A class
// that a test archives needs such a registration.
const base::Class& kNodeClass = base::ClassBuilder<ArchNode>("ArchNode").protocol("Coding");
const base::Class& kKindsClass = base::ClassBuilder<ArchKinds>("ArchKinds");

std::shared_ptr<ArchNode> node(std::string name) {
    auto n = std::make_shared<ArchNode>();
    n->name = std::move(name);
    return n;
}

TEST(ArchiverTest, SmallGraphWithASharedChildRoundTrips) {
    auto shared = node("child");
    auto root = node("root");
    root->left = shared;
    root->right = node("middle");
    root->right->left = shared;
    // The child is now reachable by three paths: as root's left, as the left of the middle node,
    // and as the first element of this array.
    root->extra = base::Value(base::Array{base::Value(shared), base::Value("tail")});

    auto data = base::Archiver::archivedData(base::Value(root));
    ASSERT_TRUE(data.has_value()) << data.error().description();
    auto back = base::Unarchiver::unarchivedObjectOfClass<ArchNode>(*data);
    ASSERT_TRUE(back.has_value()) << back.error().description();
    auto r = *back;
    ASSERT_TRUE(r && r->left && r->right && r->right->left);
    EXPECT_EQ(r->name, "root");
    EXPECT_EQ(r->right->name, "middle");
    EXPECT_EQ(r->left->name, "child");
    EXPECT_EQ(r->left, r->right->left);  // one object, not two copies
    // Identity must hold through a container too, not just between fields of nodes.
    EXPECT_EQ(r->extra.at(0).asObject(), r->left);
    EXPECT_EQ(r->extra.at(1), base::Value("tail"));
    // A null child comes back as null and not as an empty node.
    EXPECT_FALSE(r->left->left);
}

TEST(ArchiverTest, CyclesComeBackAsCycles) {
    auto a = node("a");
    a->left = node("b");
    a->left->left = a;
    auto back = base::Unarchiver::unarchivedObjectOfClass<ArchNode>(*base::Archiver::archivedData(base::Value(a)));
    ASSERT_TRUE(back.has_value());
    auto r = *back;
    // While b is being decoded, a is still unfinished, yet b must receive that same a and not a
    // new copy.
    EXPECT_EQ(r->left->left, r);
    // Nodes own their children through shared_ptr, so the decoded pair and the original pair would
    // each keep itself alive for good; both need breaking.
    r->left->left.reset();  // break the cycle
    a->left->left.reset();
}

TEST(ArchiverTest, EveryKindRoundTrips) {
    auto k = std::make_shared<ArchKinds>();
    k->flag = true;
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int
    // as a literal.
    k->i32 = -2147483647 - 1;
    // This is -(2^53 + 1), which a double cannot hold; a detour through floating point would
    // return -9007199254740992.
    k->i64 = -9007199254740993LL;
    k->f = 1.5f;
    k->d = -0.1;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The byte 0xFF shows that data is not treated as UTF-8 text.
    k->blob = base::Data::fromString(std::string("\0\x01\xFF", 3));
    k->unkeyed1 = base::Data::fromString("one");
    k->unkeyed2 = base::Data::fromString("two");
    k->dollar = "dollar";
    k->values = base::Value(base::Dictionary{
        {"text", base::Value("caf\xC3\xA9")},
        {"int", base::Value(42)},
        {"neg", base::Value(-3)},
        {"real", base::Value(2.25)},
        {"bool", base::Value(false)},
        {"decimal", base::Value(base::Decimal::fromInt64(-1234))},
        {"date", base::Value(base::Date(1394040000.5))},
        {"null", base::Value()},
        {"list", base::Value(base::Array{base::Value("x"), base::Value(base::Array{}), base::Value(base::Dictionary{})})},
    });
    auto data = base::Archiver::archivedData(base::Value(k));
    ASSERT_TRUE(data.has_value()) << data.error().description();
    auto back = base::Unarchiver::unarchivedObjectOfClass<ArchKinds>(*data);
    ASSERT_TRUE(back.has_value()) << back.error().description();
    const ArchKinds& r = **back;
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.i32, k->i32);
    EXPECT_EQ(r.i64, k->i64);
    EXPECT_EQ(r.f, 1.5f);
    EXPECT_EQ(r.d, -0.1);
    EXPECT_EQ(r.blob, k->blob);
    EXPECT_EQ(r.unkeyed1, k->unkeyed1);
    EXPECT_EQ(r.unkeyed2, k->unkeyed2);
    EXPECT_EQ(r.dollar, "dollar");
    EXPECT_EQ(r.values, k->values);
    // The types are checked separately, so that a decimal, a date or a negative integer may not
    // come back as some other kind of number.
    EXPECT_EQ(r.values["decimal"].type(), base::Value::Type::Decimal);
    EXPECT_EQ(r.values["date"].type(), base::Value::Type::Date);
    EXPECT_EQ(r.values["neg"].type(), base::Value::Type::Integer);
    // Compares the key lists as they stand, so the order of the dictionary has to survive as well.
    EXPECT_EQ(r.values.asDictionary()->keys(), k->values.asDictionary()->keys());
}

TEST(ArchiverTest, TopLevelKeysAndTheKeyedArchiveLayout) {
    base::Archiver a;
    a.encodeInt32(1, "Version");
    a.encodeBool(false, "Encrypted");
    a.encodeObject(base::Value(base::Dictionary{{"ClientId", base::Value("c1")}}), "DataDictionary");
    a.encodeObject(base::Value(node("n")), "Node");
    // Closes the archive and hands over its bytes, so all top-level values have to be encoded
    // before this.
    auto data = a.finishEncoding();
    ASSERT_TRUE(data.has_value());

    auto plist = base::PropertyList::read(*data);
    ASSERT_TRUE(plist.has_value());
    EXPECT_TRUE(data->view().starts_with("bplist00"));
    const base::Value& p = *plist;
    EXPECT_EQ(p["$version"], base::Value(100000));
    EXPECT_EQ(p["$archiver"], base::Value("Archiver"));
    // Numbers and booleans sit directly in $top, whereas objects are stored there as a CF$UID, an
    // index into $objects. Index 0 is taken by the $null entry.
    EXPECT_EQ(p["$top"]["Version"], base::Value(1));
    EXPECT_EQ(p["$top"]["Encrypted"], base::Value(false));
    EXPECT_TRUE(p["$top"]["DataDictionary"]["CF$UID"].isInteger());
    EXPECT_EQ(p["$objects"].at(0), base::Value("$null"));
    // Follows two references: $top gives the index of the node, and the node's $class gives the
    // index of its class entry, which lists the class first and then its base.
    auto nodeEntry = p["$objects"].at(static_cast<std::size_t>(p["$top"]["Node"]["CF$UID"].integerValue()));
    auto classEntry = p["$objects"].at(static_cast<std::size_t>(nodeEntry["$class"]["CF$UID"].integerValue()));
    EXPECT_EQ(classEntry["$classname"], base::Value("ArchNode"));
    EXPECT_EQ(classEntry["$classes"], base::Value(base::Array{base::Value("ArchNode"), base::Value("Object")}));
    auto dictEntry = p["$objects"].at(static_cast<std::size_t>(p["$top"]["DataDictionary"]["CF$UID"].integerValue()));
    EXPECT_EQ(dictEntry["NS.keys"].count(), 1u);

    base::Unarchiver u(*data);
    ASSERT_FALSE(u.error());
    EXPECT_EQ(u.decodeInt32ForKey("Version"), 1);
    EXPECT_FALSE(u.decodeBoolForKey("Encrypted"));
    EXPECT_EQ(u.decodeObjectOfClass("Dictionary", "DataDictionary")["ClientId"], base::Value("c1"));
    EXPECT_EQ(u.decodeObjectOfClass<ArchNode>("Node")->name, "n");
    // Looked at after all the decoding, since a decode returns a plain value and a failure in one
    // would show up here.
    EXPECT_FALSE(u.error());
}

TEST(ArchiverTest, ObjectsThatCannotBeArchivedFailTheArchive) {
    // Neither implements Coding nor is registered. It sits inside an array to show that one such
    // element fails the archive as a whole and is not skipped.
    class Plain : public base::Object {};
    auto data = base::Archiver::archivedData(base::Value(base::Array{base::Value(std::make_shared<Plain>())}));
    ASSERT_FALSE(data.has_value());
    EXPECT_EQ(data.error().domain(), base::kCoderErrorDomain);
    EXPECT_EQ(data.error().code(), base::kCoderInvalidValueError);
}

TEST(ArchiverTest, WhatIsWrittenReadsBackAtAnyDepthOrIsRefused) {
    // Writing and reading must agree on the depth limit. With a limit between the two lengths, 400
    // is written and has to read back, while 600 has to be refused at writing, so no archive is
    // made that cannot be opened again.
    for (int length : {400, 600}) {
        SCOPED_TRACE(length);
        auto head = node("0");
        auto tail = head;
        // Hangs the new node below the current tail and then moves tail to it, so each node lies
        // one level deeper: after i = 1, head's left is node 1 and tail is that node.
        for (int i = 1; i < length; ++i) tail = tail->left = node(std::to_string(i));
        auto data = base::Archiver::archivedData(base::Value(head));
        if (!data) {
            EXPECT_EQ(data.error().code(), base::kCoderInvalidValueError);
            EXPECT_GT(length, base::kCoderMaximumDepth);
            // A refusal is a valid outcome as long as the chain really is longer than the limit.
            continue;
        }
        auto back = base::Unarchiver::unarchivedObjectOfClass<ArchNode>(*data);
        ASSERT_TRUE(back.has_value()) << back.error().description();
        EXPECT_LT(length, base::kCoderMaximumDepth);
    }
}

TEST(ArchiverTest, FilesAreWrittenAndReadWhole) {
    std::string path = zktest::testHome() + "/graph.archive";
    auto root = node("on disk");
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(root), path));
    // Names the class by a string, so it is looked up among the registered classes and the result
    // is a Value that still has to be cast.
    auto back = base::Unarchiver::unarchivedObjectOfClassFromFile("ArchNode", path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->asObjectOf<ArchNode>()->name, "on disk");
    // Replacing keeps one whole file and no temporary beside it.
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value("text"), path));
    EXPECT_EQ(*base::Unarchiver::unarchiveObjectWithFile(path), base::Value("text"));
    // Counts what is in the test's home, so this test must not put any other file there.
    EXPECT_EQ(base::Files::list(zktest::testHome())->size(), 1u);
    auto missing = base::Unarchiver::unarchiveObjectWithFile(zktest::testHome() + "/none.archive");
    // A missing file is reported as an error, not as a null value.
    EXPECT_FALSE(missing.has_value());
}

}  // namespace
