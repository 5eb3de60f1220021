/*
 * Feeds keyed archives to Unarchiver and checks that a read gives either the decoded value or an
 * absent result with an error. Sound archives come from Archiver and the small coding classes
 * below; damaged ones are cut or altered bytes of these, property lists put together by hand, or
 * binary property lists whose entries are referenced many times. The static functions decode the
 * root in one call, while an Unarchiver instance keeps its error and stops reading. The classes
 * must be registered before a test decodes them, which the constants at namespace scope see to.
 */
#include "base/Unarchiver.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Coding.h"
#include "base/PropertyList.h"
#include "support/BinaryPropertyList.h"

namespace {

// Both directions use the same two keys, and the class names given on reading are what makes an
// entry of the wrong kind fail. initWithCoder returns true even then, so the failure has to reach
// the caller through the coder's error.
class UnaFolder : public base::Object, public base::Coding {
public:
    std::string title;
    base::Value items;
    void encodeWithCoder(base::Coder& c) const override {
        c.encodeObject(base::Value(title), "title");
        c.encodeObject(items, "items");
    }
    bool initWithCoder(base::Coder& c) override {
        title = c.decodeObjectOfClass("String", "title").stringValue();
        items = c.decodeObjectOfClass("Array", "items");
        return true;
    }
};

// Encoding makes no check, so a leaf of size -1 can be archived and is refused only on reading, by
// the false that initWithCoder returns.
class UnaLeaf : public base::Object, public base::Coding {
public:
    std::int64_t size = 0;
    void encodeWithCoder(base::Coder& c) const override { c.encodeInt64(size, "size"); }
    bool initWithCoder(base::Coder& c) override {
        size = c.decodeInt64ForKey("size");
        return size >= 0;  // a negative size is refused
    }
};

// Adds nothing to UnaLeaf and inherits its coding; it gives the class checks a subclass to tell
// from its superclass.
class UnaSmallLeaf : public UnaLeaf {};

// Written under a class name that the reading side does not know.
class UnaStranger : public base::Object, public base::Coding {
public:
    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder&) override { return true; }
    // The archive records this name and no builder below registers it, so the read has to fail at
    // the class lookup; initWithCoder would have accepted.
    std::string className() const override { return "UnaNowhere"; }
};

// Nothing reads these references. They matter for their initialisers, which run before the tests
// and register the names that archives are decoded by.
[[maybe_unused]] const base::Class& kFolder = base::ClassBuilder<UnaFolder>("UnaFolder");
[[maybe_unused]] const base::Class& kLeaf = base::ClassBuilder<UnaLeaf>("UnaLeaf");
// The second template argument names the superclass, which lets a UnaSmallLeaf pass where a
// UnaLeaf is asked for.
[[maybe_unused]] const base::Class& kSmallLeaf = base::ClassBuilder<UnaSmallLeaf, UnaLeaf>("UnaSmallLeaf");

// The graph is a folder whose array holds an object and a plain number, so one archive covers
// nested objects and simple values. The default size 3 decodes; -1 makes the inner leaf refuse.
base::Data folderArchive(std::int64_t leafSize = 3) {
    auto f = std::make_shared<UnaFolder>();
    f->title = "docs";
    auto leaf = std::make_shared<UnaSmallLeaf>();
    leaf->size = leafSize;
    f->items = base::Value(base::Array{base::Value(leaf), base::Value(7)});
    return *base::Archiver::archivedData(base::Value(f));
}

// A failed ASSERT returns from this helper only, not from the calling test. It has to come first,
// because error() may be asked only of a result without a value.
void expectAbsent(const std::expected<base::Value, base::Error>& r, std::int64_t code) {
    ASSERT_FALSE(r.has_value()) << r->description();
    EXPECT_EQ(r.error().domain(), base::kCoderErrorDomain);
    EXPECT_EQ(r.error().code(), code) << r.error().description();
}

TEST(UnarchiverTest, TypeCheckedReads) {
    base::Data data = folderArchive();
    EXPECT_TRUE(base::Unarchiver::unarchivedObjectOfClass("UnaFolder", data).has_value());
    EXPECT_TRUE(base::Unarchiver::unarchivedObjectOfClass("Object", data).has_value());
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("UnaLeaf", data), base::kCoderWrongClassError);
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("String", data), base::kCoderWrongClassError);
    // A name that no class has is told apart from a known class that does not match: the code is
    // the read-corrupt one, not the wrong-class one.
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("NoSuchClass", data), base::kCoderReadCorruptError);

    auto text = *base::Archiver::archivedData(base::Value("plain"));
    EXPECT_EQ(*base::Unarchiver::unarchivedObjectOfClass("String", text), base::Value("plain"));
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("Number", text), base::kCoderWrongClassError);
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("Dictionary", folderArchive()), base::kCoderWrongClassError);

    // A subclass passes for its superclass; the superclass does not pass for the subclass.
    auto small = std::make_shared<UnaSmallLeaf>();
    auto big = std::make_shared<UnaLeaf>();
    EXPECT_TRUE(base::Unarchiver::unarchivedObjectOfClass<UnaLeaf>(*base::Archiver::archivedData(base::Value(small))));
    expectAbsent(base::Unarchiver::unarchivedObjectOfClass("UnaSmallLeaf", *base::Archiver::archivedData(base::Value(big))),
                 base::kCoderWrongClassError);

    // A nested check that fails makes the whole read absent, not a folder without items.
    base::Unarchiver u(*base::Archiver::archivedData(base::Value(base::Dictionary{{"k", base::Value(1)}})));
    // The root is a dictionary, so the check for an Array fails. The instance answers null and
    // keeps the reason in error(), where the static functions would return it in the result.
    EXPECT_TRUE(u.decodeObjectOfClass("Array", "root").isNull());
    ASSERT_TRUE(u.error());
    EXPECT_EQ(u.error()->code(), base::kCoderWrongClassError);
    EXPECT_TRUE(u.decodeObjectForKey("root").isNull());  // once failed, nothing more is read
}

TEST(UnarchiverTest, MissingClassOrRefusedObjectAnswersAbsent) {
    auto f = std::make_shared<UnaFolder>();
    f->items = base::Value(base::Array{base::Value(std::make_shared<UnaStranger>())});
    auto data = *base::Archiver::archivedData(base::Value(f));
    auto r = base::Unarchiver::unarchivedObject(data);
    expectAbsent(r, base::kCoderReadCorruptError);
    EXPECT_NE(r.error().localizedDescription().find("UnaNowhere"), std::string::npos);

    // The refusing leaf sits two levels below the root, inside the folder's array, yet the whole
    // result is absent and not a folder with a gap.
    expectAbsent(base::Unarchiver::unarchivedObject(folderArchive(-1)), base::kCoderReadCorruptError);

    base::Archiver a;
    // This archive is well formed but has only the key "Version" and no root, hence
    // value-not-found and not read-corrupt.
    a.encodeInt32(1, "Version");
    expectAbsent(base::Unarchiver::unarchivedObject(*a.finishEncoding()), base::kCoderValueNotFoundError);
}

TEST(UnarchiverTest, DamagedBytesAnswerAbsent) {
    base::Data good = folderArchive();
    std::vector<base::Data> damaged = {
        base::Data(),
        base::Data::fromString("not an archive at all"),
        base::Data::fromString("bplist00"),
        *base::PropertyList::write(base::Value(base::Dictionary{{"a", base::Value(1)}}), base::PropertyList::Format::Binary),
        *base::PropertyList::write(base::Value(base::Array{}), base::PropertyList::Format::XML),
    };
    // Three prefixes of a good archive: half of it, all but the last byte, and nine bytes, one
    // more than the header-only text above.
    for (std::size_t cut : {good.length() / 2, good.length() - 1, std::size_t{9}})
        damaged.emplace_back(good.bytes(), cut);
    for (const auto& d : damaged) expectAbsent(base::Unarchiver::unarchivedObject(d), base::kCoderReadCorruptError);

    // Every single-byte change reads as a whole graph or as absent with an error; never a crash.
    for (std::size_t i = 0; i < good.length(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight bits, so an archive of n
        // bytes is read 3n times.
        for (std::uint8_t x : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            // A fresh copy for each change keeps the changes from adding up; exactly one byte
            // differs from the good archive.
            base::Data bad = good;
            bad.mutableBytes()[i] ^= x;
            auto r = base::Unarchiver::unarchivedObject(bad);
            if (r) {
                // A changed byte can still leave a readable archive with another kind of root, so
                // the items are checked only if the root is still a folder.
                if (auto folder = r->asObjectOf<UnaFolder>()) {
                    EXPECT_TRUE(folder->items.isArray() || folder->items.isNull());
                }
            } else {
                // The code is left open because it depends on which byte was changed; only the
                // domain is fixed.
                EXPECT_EQ(r.error().domain(), base::kCoderErrorDomain);
            }
        }
    }
}

TEST(UnarchiverTest, HandMadeDamageInTheObjectTable) {
    // A reference is written as a dictionary with the single key CF$UID, whose number is an index
    // into the $objects array.
    auto uid = [](std::int64_t n) { return base::Value(base::Dictionary{{"CF$UID", base::Value(n)}}); };
    // Builds the envelope around an object table. The rows vary only the table and the root
    // reference, so a refusal can be put down to these two.
    auto archive = [&](base::Array objects, base::Value rootRef) {
        base::Dictionary d{{"$version", base::Value(100000)},
                           {"$archiver", base::Value("Archiver")},
                           {"$top", base::Value(base::Dictionary{{"root", rootRef}})},
                           {"$objects", base::Value(std::move(objects))}};
        return *base::PropertyList::write(base::Value(std::move(d)), base::PropertyList::Format::Binary);
    };
    // A class entry that array entries point to through $class. The rows that use it put it at
    // index 2, after "$null" at 0 and the tested entry at 1.
    base::Value arrayClass(base::Dictionary{{"$classname", base::Value("Array")},
                                            {"$classes", base::Value(base::Array{base::Value("Array")})}});
    struct Row {
        const char* name;
        base::Data data;
    };
    // Each row breaks one thing. In the self-containing array, entry 1 has uid(1) as its element,
    // so following references without noticing the cycle would never end. In the last row uid(3)
    // is the number 4, used as key and as value; the two lists match in length, which leaves the
    // key's type as the fault.
    const Row rows[] = {
        {"reference outside the table", archive({base::Value("$null")}, uid(5))},
        {"root is no reference", archive({base::Value("$null")}, base::Value("text"))},
        {"class reference missing",
         archive({base::Value("$null"), base::Value(base::Dictionary{{"$class", base::Value(1)}})}, uid(1))},
        {"class entry without a name",
         archive({base::Value("$null"), base::Value(base::Dictionary{{"$class", uid(2)}}), base::Value(base::Dictionary{})}, uid(1))},
        {"array that contains itself",
         archive({base::Value("$null"),
                  base::Value(base::Dictionary{{"NS.objects", base::Value(base::Array{uid(1)})}, {"$class", uid(2)}}),
                  arrayClass},
                 uid(1))},
        {"array without elements",
         archive({base::Value("$null"), base::Value(base::Dictionary{{"$class", uid(2)}}), arrayClass}, uid(1))},
        {"dictionary with a number key",
         archive({base::Value("$null"),
                  base::Value(base::Dictionary{{"NS.keys", base::Value(base::Array{uid(3)})},
                                               {"NS.objects", base::Value(base::Array{uid(3)})},
                                               {"$class", uid(2)}}),
                  base::Value(base::Dictionary{{"$classname", base::Value("Dictionary")}}), base::Value(4)},
                 uid(1))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectAbsent(base::Unarchiver::unarchivedObject(row.data), base::kCoderReadCorruptError);
    }

    // Arrays that each hold the next one twice would expand to 2^40 elements: stopped, not built.
    base::Array objects{base::Value("$null"), arrayClass};
    // The array made in round i lands at index i + 2 and refers twice to i + 3. So index 2, the
    // root, leads to 3, and the last array, at 41, leads to 42.
    for (std::int64_t i = 0; i < 40; ++i)
        objects.emplace_back(base::Dictionary{{"NS.objects", base::Value(base::Array{uid(i + 3), uid(i + 3)})},
                                              {"$class", uid(1)}});
    // This is index 42, the end of the chain. With it no reference dangles, so the refusal must
    // come from the expansion itself.
    objects.emplace_back("leaf");
    expectAbsent(base::Unarchiver::unarchivedObject(archive(std::move(objects), uid(2))), base::kCoderReadCorruptError);
}

TEST(UnarchiverTest, ManyReferencesToOneEntryAreNoExpansion) {
    // The archiver writes a text once however often it occurs: every reference still reads back.
    base::Array same(100000, base::Value("USD"));
    auto data = base::Archiver::archivedData(base::Value(same));
    ASSERT_TRUE(data.has_value());
    auto back = base::Unarchiver::unarchivedObject(*data);
    ASSERT_TRUE(back.has_value()) << back.error().description();
    EXPECT_EQ(*back, base::Value(same));
}

}  // namespace

namespace {

// A keyed archive whose root array holds `fanOut` references to an array of `fanOut` references to one
// text of `textLength` bytes.
base::Data sharedTextArchive(std::size_t fanOut, std::size_t textLength) {
    using Ref = zktest::BinaryPropertyList::Ref;
    zktest::BinaryPropertyList p;
    // The builder hands out a Ref for each part, and later parts are made from these. The two keys
    // are made once and shared by both arrays.
    const Ref nsObjects = p.string("NS.objects"), classKey = p.string("$class");
    // $objects: 0 "$null", 1 the text, 2 the inner array, 3 the outer array, 4 the class entry.
    const Ref null = p.string("$null");
    const Ref text = p.string(std::string(textLength, 'x'));
    // A uid is just a table index, so it can name entry 4 before that entry has been made.
    const Ref classUid = p.uid(4);
    // p.uid(1) is called once and its Ref copied fanOut times, so a further element costs the file
    // one more reference and not another object.
    const Ref inner = p.dictionary({{nsObjects, p.array(std::vector<Ref>(fanOut, p.uid(1)))}, {classKey, classUid}});
    const Ref outer = p.dictionary({{nsObjects, p.array(std::vector<Ref>(fanOut, p.uid(2)))}, {classKey, classUid}});
    const Ref arrayClass = p.dictionary({{p.string("$classname"), p.string("Array")}});
    // The order here is what the uid numbers above and below count on; moving an entry means
    // changing them too.
    const Ref objects = p.array({null, text, inner, outer, arrayClass});
    const Ref top = p.dictionary({{p.string("root"), p.uid(3)}});
    const Ref archive = p.dictionary({{p.string("$archiver"), p.string("NSKeyedArchiver")},
                                      {p.string("$version"), p.integer(100000)},
                                      {p.string("$top"), top},
                                      {p.string("$objects"), objects}});
    return p.build(archive);
}

}  // namespace

// 8.6 KB whose references would decode to 2 GB, and 60 KB to 14 GB: refused with the decoded bytes bounded
// by the input's size. A modest amount of sharing still decodes.
TEST(UnarchiverTest, SharedReferencesCannotExpandBeyondTheInput) {
    struct Case {
        // Decoded text is fanOut * fanOut * textLength bytes: the first case gives 600 * 600 *
        // 6000 = 2.16 billion.
        std::size_t fanOut, textLength;
    } bombs[] = {{600, 6000}, {1000, 56000}};
    for (const auto& c : bombs) {
        const base::Data input = sharedTextArchive(c.fanOut, c.textLength);
        base::Unarchiver u(input);
        // Opening the archive must succeed, since its structure is valid; the trouble starts only
        // when the root's references are followed.
        ASSERT_FALSE(u.error()) << u.error()->description();
        const base::Value root = u.decodeObjectForKey("root");
        EXPECT_TRUE(root.isNull());
        ASSERT_TRUE(u.error()) << input.length();
        EXPECT_EQ(u.error()->code(), base::kCoderReadCorruptError);
        // The bound is 1 MiB plus 256 bytes for each input byte. An input of 8600 bytes may thus
        // decode to at most 1048576 + 2201600 = 3250176 bytes before the read stops.
        EXPECT_LE(u.decodedBytes(), (1u << 20) + 256 * input.length()) << input.length();
    }
    // 20 * 20 * 100 is 40000 bytes of text, far below the fixed 1 MiB share of the bound, so this
    // must decode in full.
    auto modest = base::Unarchiver::unarchivedObject(sharedTextArchive(20, 100));
    ASSERT_TRUE(modest) << modest.error().description();
    ASSERT_EQ(modest->asArray()->size(), 20u);
    EXPECT_EQ((*(*modest->asArray())[19].asArray())[19], base::Value(std::string(100, 'x')));
}
