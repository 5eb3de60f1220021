/*
 * Checks the run-time class registry: C++ types are described to ClassBuilder, then reached by
 * name, property key, protocol and operation through base::Class and base::Object. Namespace-scope
 * references register the main fixture classes during start-up, so those tests find them without
 * any set-up. The lazily registered fixtures sit behind functions instead, and counters record how
 * often their declarations run. The registry is shared by the whole process, so a name can be
 * registered only once, and some expected lists follow the order of the definitions here.
 */
#include "base/Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "base/ClassBuilder.h"

namespace {

// Target of the object properties and last step of key paths such as address.city, so it needs
// just one member to read and write.
class TestAddress : public base::Object {
public:
    std::string city_;
};

class TestEntity : public base::Object {
public:
    std::string name_;
    std::int32_t count_ = 0;
    static const base::Class& runtimeClass;
};

// Has a member for each kind of storage the property code must map: integers of every width,
// floating point, value types, containers, optionals and shared pointers. The name and count come
// from TestEntity, which lets the tests tell inherited properties from declared ones.
class TestCustomer : public TestEntity {
public:
    bool active_ = false;
    bool flag_ = false;
    std::int8_t tiny_ = 0;
    std::uint8_t byte_ = 0;
    std::int16_t small_ = 0;
    std::uint16_t usmall_ = 0;
    std::uint32_t uint_ = 0;
    std::int64_t big_ = 0;
    std::uint64_t ubig_ = 0;
    float ratio_ = 0;
    double total_ = 0;
    base::Decimal balance_;
    // Writable in C++, but registered with readonly, so setValueForKey has to refuse even a Date.
    std::optional<base::Date> created_;
    base::Data blob_;
    base::Array tags_;
    base::Dictionary extra_;
    base::Value anything_;
    std::shared_ptr<TestAddress> address_;
    std::shared_ptr<base::Object> owner_;
    std::vector<std::shared_ptr<TestAddress>> addresses_;
    // An empty optional reads as a null Value and a filled one as a Number; writing null empties
    // it again.
    std::optional<std::int64_t> maybe_;

    const std::string& nickname() const { return nickname_; }
    // The added tilde shows that a write by key went through the setter and not straight into the
    // member: bob reads back as ~bob.
    void setNickname(std::string n) { nickname_ = "~" + n; }
    // Registered without a setter, which makes the property read-only: its attribute text gains R
    // and no setComputed: exists.
    double computed() const { return total_ * 2; }

private:
    std::string nickname_;
};

// Has no ClassBuilder, so className falls back to Object and objectClass returns null.
class TestUnregistered : public base::Object {};

// Namespace-scope variables of one file are initialised in the order they are defined, so
// TestEntity registers before TestCustomer. ProtocolsInRegistrationOrder expects exactly that
// order; moving this below kCustomerClass would break it.
const base::Class& TestEntity::runtimeClass = base::ClassBuilder<TestEntity>("TestEntity")
                                                  .property("name", &TestEntity::name_)
                                                  .property("count", &TestEntity::count_)
                                                  .protocol("TestNamed");

// A modifier acts on the property named just before it. Here copy and nonatomic put C and N into
// the text of city, in place of the & that a plain object property shows.
const base::Class& kAddressClass =
    base::ClassBuilder<TestAddress>("TestAddress").property("city", &TestAddress::city_).copy().nonatomic();

// Binds to the registered class itself, since a look-up by name gives the same address. Own
// properties keep this order, so active and flag must stay first. A member pointer reads and
// writes the member, a getter with a setter goes through the methods, a getter alone is read-only,
// and range brings its own attribute text and reader. The operation refresh is declared without a
// function, so it is known by name but yields null.
const base::Class& kCustomerClass =
    base::ClassBuilder<TestCustomer, TestEntity>("TestCustomer")
        .property("active", &TestCustomer::active_).getter("isActive")
        .property("flag", &TestCustomer::flag_).encoding("B")
        .property("tiny", &TestCustomer::tiny_)
        .property("byte", &TestCustomer::byte_)
        .property("small", &TestCustomer::small_)
        .property("usmall", &TestCustomer::usmall_)
        .property("uint", &TestCustomer::uint_)
        .property("big", &TestCustomer::big_)
        .property("ubig", &TestCustomer::ubig_)
        .property("ratio", &TestCustomer::ratio_)
        .property("total", &TestCustomer::total_).setter("putTotal:")
        .property("balance", &TestCustomer::balance_)
        .property("created", &TestCustomer::created_).readonly()
        .property("blob", &TestCustomer::blob_)
        .property("tags", &TestCustomer::tags_)
        .property("extra", &TestCustomer::extra_)
        .property("anything", &TestCustomer::anything_)
        .property("address", &TestCustomer::address_)
        .property("owner", &TestCustomer::owner_).weak()
        .property("addresses", &TestCustomer::addresses_)
        .property("maybe", &TestCustomer::maybe_)
        .property("nickname", &TestCustomer::nickname, &TestCustomer::setNickname).dynamic()
        .property("computed", &TestCustomer::computed)
        .property("range", "T{Range=QQ},N", [](const TestCustomer&) { return base::Value(); })
        .protocol("TestBillable")
        .protocol("TestNamed")
        .operation("greeting", [](TestCustomer& c, const std::vector<base::Value>& args) {
            // The first argument, if there is one, is added as text after a space: with the name
            // Ann, no arguments give "hello Ann" and the number 2 gives "hello Ann 2".
            return base::Value("hello " + c.name_ + (args.empty() ? "" : " " + args[0].stringValue()));
        })
        .operation("refresh");

// Objects made by class name of every size and alignment: small ones share the value pool's blocks,
// large or over-aligned ones come from operator new.
class TestLarge : public base::Object {
public:
    // Zeroed by the initialiser, so a block that held another object before must still show 2000
    // zero bytes once a new instance is built in it.
    char bytes[2000] = {};
};

// The string member needs a real constructor run, so storage that was merely allocated would fail
// the check of its text.
class alignas(64) TestAligned : public base::Object {
public:
    std::string text = "aligned";
};

const base::Class& kLargeClass = base::ClassBuilder<TestLarge>("TestLarge");
const base::Class& kAlignedClass = base::ClassBuilder<TestAligned>("TestAligned");

// Each round makes 600 objects, 200 of each class, keeps them all alive together and then drops
// them at once, so later rounds can draw on memory that earlier ones gave back.
TEST(ClassTest, InstancesOfEverySizeAndAlignment) {
    for (int round = 0; round < 3; ++round) {  // freed blocks are reused
        std::vector<std::shared_ptr<base::Object>> made;
        // Holds no ownership, so it can tell after the clear whether the first object was really
        // destroyed.
        std::weak_ptr<base::Object> watched;
        for (int i = 0; i < 200; ++i) {
            for (const base::Class* cls : {&kAddressClass, &kLargeClass, &kAlignedClass}) {
                auto object = cls->makeInstance();
                ASSERT_TRUE(object);
                // Compares addresses: an instance must lead back to the very Class object that
                // made it.
                EXPECT_EQ(object->objectClass(), cls);
                made.push_back(std::move(object));
            }
            // The inner loop appends an address, a large and an aligned object in that order, so
            // the large one is second from the end and the aligned one is last. Changing the class
            // list would make these static casts wrong.
            auto* large = static_cast<TestLarge*>(made[made.size() - 2].get());
            EXPECT_EQ(std::count(large->bytes, large->bytes + sizeof large->bytes, 0), 2000);
            auto* aligned = static_cast<TestAligned*>(made.back().get());
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
            EXPECT_EQ(aligned->text, "aligned");
        }
        watched = made.front();
        // The first object comes from the first class in the list, a TestAddress, so it has a city
        // to write.
        ASSERT_TRUE(made.front()->setValueForKey(base::Value("Oslo"), "city"));
        EXPECT_EQ(made.front()->valueForKey("city").stringValue(), "Oslo");
        made.clear();
        // Expires only if neither the class nor the key-value calls kept a reference to the
        // object.
        EXPECT_TRUE(watched.expired());
    }
}

// Name, C++ type and registration reference must all lead to one Class object, so the comparisons
// are between pointers.
TEST(ClassTest, RegistrationAndLookupThroughTheSuperclassChain) {
    const base::Class* customer = base::Class::named("TestCustomer");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer, &kCustomerClass);
    EXPECT_EQ(customer, base::Class::of<TestCustomer>());
    ASSERT_NE(customer->superclass(), nullptr);
    EXPECT_EQ(customer->superclass()->name(), "TestEntity");
    // The chain runs from TestCustomer to TestEntity to the root class, whose own superclass is
    // null; code that climbs it can stop there.
    EXPECT_EQ(customer->superclass()->superclass(), &base::Class::root());
    EXPECT_EQ(base::Class::root().superclass(), nullptr);
    EXPECT_EQ(base::Class::named("NoSuchClass"), nullptr);

    // Own properties in declaration order; inherited ones through the chain.
    auto own = customer->properties();
    // An assertion and not an expectation, because the indexing below needs the elements to exist.
    ASSERT_GE(own.size(), 3u);
    EXPECT_EQ(own[0]->name(), "active");
    EXPECT_EQ(own[1]->name(), "flag");
    // declaredProperty looks at the class alone, while property also climbs the superclasses. As
    // name belongs to TestEntity, the first gives null and the second finds it, with TestEntity as
    // its declaring class.
    EXPECT_EQ(customer->declaredProperty("name"), nullptr);
    ASSERT_NE(customer->property("name"), nullptr);
    EXPECT_EQ(&customer->property("name")->declaringClass(), &TestEntity::runtimeClass);

    auto made = customer->makeInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "TestCustomer");
    EXPECT_TRUE(made->isKindOfClass("TestEntity"));
    // The root class is registered under the name Object, so every instance of a registered class
    // here counts as one.
    EXPECT_TRUE(made->isKindOfClass("Object"));
    EXPECT_FALSE(made->isKindOfClass("TestAddress"));
    EXPECT_TRUE(customer->isSubclassOf(TestEntity::runtimeClass));
    EXPECT_FALSE(TestEntity::runtimeClass.isSubclassOf(*customer));

    TestUnregistered plain;
    EXPECT_EQ(plain.className(), "Object");
    EXPECT_EQ(plain.objectClass(), nullptr);
    // Being known by name does not mean a class can be instantiated: String describes a kind of
    // value, and makeInstance answers null, which callers must test for.
    EXPECT_EQ(base::Class::named("String")->makeInstance(), nullptr);
}

// TestCustomer declares TestNamed although TestEntity has it already; it must still appear once in
// its own list and once among the conforming classes.
TEST(ClassTest, ProtocolsInRegistrationOrder) {
    EXPECT_EQ(kCustomerClass.protocols(), (std::vector<std::string>{"TestBillable", "TestNamed"}));
    auto named = base::Class::classesConformingTo("TestNamed");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0]->name(), "TestEntity");
    EXPECT_EQ(named[1]->name(), "TestCustomer");
    EXPECT_TRUE(base::Class::classesConformingTo("TestNothing").empty());
    TestCustomer c;
    EXPECT_TRUE(c.conformsTo("TestBillable"));
    EXPECT_FALSE(TestAddress().conformsTo("TestBillable"));
}

// The text opens with T and the type encoding, followed by comma-separated flags and, as a rule, V
// with the member name. G and S carry custom accessor names, R marks read-only, & and C the way an
// object is held, W weak, N nonatomic and D dynamic.
TEST(ClassTest, AttributeTextOfEachKind) {
    struct Row {
        const char* property;
        const char* attributes;
        int typeCode;
        // Empty for plain numbers, and also for objects of no particular class, such as anything
        // and owner, whose encoding is a bare @.
        const char* className;
    };
    // A bool encodes as c unless encoding("B") asks otherwise, which is why active and flag differ
    // in type code. The dynamic nickname has no V part, and range returns the text it was
    // registered with, unchanged.
    const Row rows[] = {
        {"active", "Tc,GisActive,V_active", base::Property::kChar, ""},
        {"flag", "TB,V_flag", base::Property::kBool, ""},
        {"tiny", "Tc,V_tiny", base::Property::kChar, ""},
        {"byte", "TC,V_byte", base::Property::kOther, ""},
        {"small", "Ts,V_small", base::Property::kShort, ""},
        {"usmall", "TS,V_usmall", base::Property::kUnsignedShort, ""},
        {"count", "Ti,V_count", base::Property::kInt, ""},
        {"uint", "TI,V_uint", base::Property::kUnsignedInt, ""},
        {"big", "Tq,V_big", base::Property::kLong, ""},
        {"ubig", "TQ,V_ubig", base::Property::kUnsignedLong, ""},
        {"ratio", "Tf,V_ratio", base::Property::kFloat, ""},
        {"total", "Td,SputTotal:,V_total", base::Property::kDouble, ""},
        {"name", "T@\"String\",&,V_name", base::Property::kObject, "String"},
        {"balance", "T@\"DecimalNumber\",&,V_balance", base::Property::kObject, "DecimalNumber"},
        {"created", "T@\"Date\",R,&,V_created", base::Property::kObject, "Date"},
        {"blob", "T@\"Data\",&,V_blob", base::Property::kObject, "Data"},
        {"tags", "T@\"Array\",&,V_tags", base::Property::kObject, "Array"},
        {"extra", "T@\"Dictionary\",&,V_extra", base::Property::kObject, "Dictionary"},
        {"anything", "T@,&,V_anything", base::Property::kObject, ""},
        {"address", "T@\"TestAddress\",&,V_address", base::Property::kObject, "TestAddress"},
        {"owner", "T@,W,V_owner", base::Property::kObject, ""},
        {"addresses", "T@\"Array\",&,V_addresses", base::Property::kObject, "Array"},
        {"maybe", "T@\"Number\",&,V_maybe", base::Property::kObject, "Number"},
        {"nickname", "T@\"String\",&,D", base::Property::kObject, "String"},
        {"computed", "Td,R,V_computed", base::Property::kDouble, ""},
        {"range", "T{Range=QQ},N", base::Property::kOther, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        // Searches the superclasses too, which the rows for count and name rely on.
        const base::Property* p = kCustomerClass.property(row.property);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->attributes(), row.attributes);
        EXPECT_EQ(p->typeCode(), row.typeCode);
        EXPECT_EQ(p->propertyClassName(), row.className);
    }
    EXPECT_EQ(kAddressClass.property("city")->attributes(), "T@\"String\",C,N,V_city");
    // The class name in the encoding is resolved to the registered class, so the result is the
    // same object as kAddressClass.
    EXPECT_EQ(kCustomerClass.property("address")->propertyClass(), &kAddressClass);
    EXPECT_EQ(kCustomerClass.property("total")->setterName(), "putTotal:");
    // Without a setter modifier the name is built from the key: set, the key with its first letter
    // raised, and a colon, so big gives setBig:.
    EXPECT_EQ(kCustomerClass.property("big")->setterName(), "setBig:");
    EXPECT_EQ(kCustomerClass.property("active")->getterName(), "isActive");
}

// The class follows from what the Value holds. Integers, booleans and doubles share Number, a
// Decimal gets DecimalNumber, which is itself a kind of Number, and an object reports its own
// registered class.
TEST(ClassTest, BuiltInValueClasses) {
    struct Row {
        base::Value value;
        const char* className;
    };
    const Row rows[] = {
        {base::Value("x"), "String"},
        {base::Value(3), "Number"},
        {base::Value(true), "Number"},
        {base::Value(2.5), "Number"},
        {base::Value(base::Decimal::fromInt64(15)), "DecimalNumber"},
        {base::Value(base::Date(5)), "Date"},
        {base::Value(base::Data::fromString("d")), "Data"},
        {base::Value(base::Array{}), "Array"},
        {base::Value(base::Dictionary{}), "Dictionary"},
        {base::Value(), "Null"},
        {base::Value(std::make_shared<TestAddress>()), "TestAddress"},
    };
    for (const auto& row : rows) EXPECT_EQ(base::Class::forValue(row.value).name(), row.className);
    EXPECT_TRUE(base::Class::named("DecimalNumber")->isKindOf("Number"));
}

TEST(ClassTest, KeyValueCodingConvertsTextAndNumbers) {
    TestCustomer c;
    // Each row writes in under the key and expects to read out; the rows share one object and run
    // in order.
    struct Row {
        const char* key;
        base::Value in;
        base::Value out;
    };
    // Text gives its leading number: "42abc" is 42, " -7" is -7 and "x" is 0. Values too large
    // stop at the limit of the member, so 99999999999 becomes 2147483647 in count and 70000
    // becomes 32767 in small. A fraction is cut, 3.9 to 3. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so big must be parsed as an integer. Null empties both name and maybe.
    const Row rows[] = {
        {"count", base::Value("42abc"), base::Value(42)},
        {"count", base::Value(" -7"), base::Value(-7)},
        {"count", base::Value("x"), base::Value(0)},
        {"count", base::Value("99999999999"), base::Value(2147483647)},
        {"count", base::Value(3.9), base::Value(3)},
        {"small", base::Value("70000"), base::Value(32767)},
        {"big", base::Value("9007199254740993"), base::Value(9007199254740993LL)},
        {"active", base::Value("YES"), base::Value(true)},
        {"active", base::Value("0"), base::Value(false)},
        {"active", base::Value(2), base::Value(true)},
        {"total", base::Value("12.5kg"), base::Value(12.5)},
        {"ratio", base::Value(0.5), base::Value(0.5)},
        {"name", base::Value(12), base::Value("12")},
        {"name", base::Value(base::Decimal::fromInt64(-31)), base::Value("-31")},
        {"name", base::Value(), base::Value("")},
        {"balance", base::Value("1999"), base::Value(base::Decimal::fromInt64(1999))},
        {"balance", base::Value(7), base::Value(base::Decimal::fromInt64(7))},
        {"maybe", base::Value("5"), base::Value(5)},
        {"maybe", base::Value(), base::Value()},
        {"nickname", base::Value("bob"), base::Value("~bob")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " <- " + row.in.description());
        EXPECT_TRUE(c.setValueForKey(row.in, row.key));
        EXPECT_EQ(c.valueForKey(row.key), row.out);
        // The kind is checked besides the value, so the result does not depend on how equality
        // treats values of different kinds.
        EXPECT_EQ(c.valueForKey(row.key).type(), row.out.type());
    }
    EXPECT_EQ(c.valueForKey("isActive"), base::Value(true));  // by the getter's name

    // Refused: unknown key, read-only property, kinds that do not convert.
    EXPECT_FALSE(c.setValueForKey(base::Value(1), "nothing"));
    EXPECT_TRUE(c.valueForKey("nothing").isNull());
    // A Date is the right kind for created, so the refusal can only come from the readonly
    // modifier.
    EXPECT_FALSE(c.setValueForKey(base::Value(base::Date(1)), "created"));
    EXPECT_FALSE(c.setValueForKey(base::Value(1.0), "computed"));
    EXPECT_FALSE(c.setValueForKey(base::Value(base::Array{}), "count"));
    // A Date is not turned into text on its own, unlike the numbers and decimals in the rows
    // above.
    EXPECT_FALSE(c.setValueForKey(base::Value(base::Date(1)), "name"));
    EXPECT_FALSE(c.setValueForKey(base::Value("t"), "address"));
    // Being an object is not enough: its class must fit the declared one, and TestCustomer does
    // not derive from TestAddress.
    EXPECT_FALSE(c.setValueForKey(base::Value(std::make_shared<TestCustomer>()), "address"));
}

// Text can reach a member directly through setText or wrapped in a Value through set; both ways
// must leave the same content.
TEST(ClassTest, ATextGoesIntoATextMemberAsItsValueWould) {
    // Covers no text, empty text, plain text and one with a zero byte inside. The last needs its
    // length of 3 given, because a view made from the bare literal would end at the zero byte.
    const std::optional<std::string_view> texts[] = {std::nullopt, "", "Customer 7",
                                                     std::string_view("a\0b", 3)};
    for (const auto& text : texts) {
        SCOPED_TRACE(text ? std::string(*text) : "none");
        TestCustomer byText, byValue;
        // Starting both from the same text makes a write that only one of the two paths skips show
        // up as a difference.
        byText.name_ = byValue.name_ = "before";
        const base::Property* name = kCustomerClass.property("name");
        // setsText is asked first, since setText is meant for properties that answer true.
        ASSERT_TRUE(name && name->setsText());
        name->setText(byText, text);
        EXPECT_TRUE(name->set(byValue, text ? base::Value(*text) : base::Value()));
        EXPECT_EQ(byText.name_, byValue.name_);
    }
    // Only data members of text: accessor pairs, other kinds and read-only ones take values.
    for (const char* key : {"nickname", "count", "created"})
        EXPECT_FALSE(kCustomerClass.property(key)->setsText()) << key;
}

TEST(ClassTest, ObjectPropertiesAndKeyPaths) {
    auto c = std::make_shared<TestCustomer>();
    auto home = std::make_shared<TestAddress>();
    home->city_ = "Oslo";
    EXPECT_TRUE(c->setValueForKey(base::Value(home), "address"));
    // The property holds the same object and not a copy, which is why the write through the key
    // path below changes home.
    EXPECT_EQ(c->address_, home);
    EXPECT_EQ(c->valueForKey("address").asObject(), home);
    EXPECT_EQ(c->valueForKeyPath("address.city"), base::Value("Oslo"));
    EXPECT_TRUE(c->setValueForKeyPath(base::Value("Bergen"), "address.city"));
    EXPECT_EQ(home->city_, "Bergen");

    auto second = std::make_shared<TestAddress>();
    second->city_ = "Rome";
    EXPECT_TRUE(c->setValueForKey(base::Value(base::Array{base::Value(home), base::Value(second)}), "addresses"));
    // When a step meets an array, the rest of the path is applied to each element and the results
    // are gathered in order. The first city is Bergen, as home was renamed above.
    EXPECT_EQ(c->valueForKeyPath("addresses.city"), base::Value(base::Array{base::Value("Bergen"), base::Value("Rome")}));
    // The elements are checked as well: one that is not a TestAddress makes the whole write fail.
    EXPECT_FALSE(c->setValueForKey(base::Value(base::Array{base::Value("x")}), "addresses"));

    // Key paths also pass through dictionaries, where each step is a key: extra, then inner, then
    // k.
    c->extra_.set("inner", base::Value(base::Dictionary{{"k", base::Value(1)}}));
    EXPECT_EQ(c->valueForKeyPath("extra.inner.k"), base::Value(1));
    // A step that finds nothing ends the path with null, so the remaining steps raise no error.
    EXPECT_TRUE(c->valueForKeyPath("address.nothing.deeper").isNull());

    // The member is a shared_ptr, so from here the customer owns itself.
    EXPECT_TRUE(c->setValueForKey(base::Value(c), "owner"));
    EXPECT_EQ(c->valueForKey("owner").asObject(), c);
    // Writing null clears the pointer and also breaks that ownership cycle; without it the
    // customer would outlive the test.
    EXPECT_TRUE(c->setValueForKey(base::Value(), "owner"));
    EXPECT_TRUE(c->valueForKey("owner").isNull());
}

// respondsTo answers for declared operations and for the getter and setter names of properties,
// inherited ones included.
TEST(ClassTest, OptionalOperationsByName) {
    TestCustomer c;
    c.name_ = "Ann";
    EXPECT_TRUE(c.respondsTo("greeting"));
    EXPECT_TRUE(c.respondsTo("refresh"));
    EXPECT_TRUE(c.respondsTo("name"));        // inherited getter
    EXPECT_TRUE(c.respondsTo("setName:"));
    EXPECT_TRUE(c.respondsTo("isActive"));
    EXPECT_FALSE(c.respondsTo("active"));     // custom getter replaces the name
    EXPECT_TRUE(c.respondsTo("putTotal:"));
    EXPECT_FALSE(c.respondsTo("setTotal:"));
    EXPECT_FALSE(c.respondsTo("setComputed:"));  // read-only
    EXPECT_FALSE(c.respondsTo("fly"));
    EXPECT_EQ(c.perform("greeting"), base::Value("hello Ann"));
    EXPECT_EQ(c.perform("greeting", {base::Value(2)}), base::Value("hello Ann 2"));
    // An operation declared without a function gives null, just as an unknown one does in the next
    // line; only respondsTo tells the two apart.
    EXPECT_TRUE(c.perform("refresh").isNull());
    EXPECT_TRUE(c.perform("fly").isNull());
}

// Lazily registered classes: their declarations run on the first question that needs them, once.
int gLazyBuilds = 0;
// Atomic because the declarations run on whichever racing thread asks first, and a second build by
// mistake could overlap with it.
std::atomic<int> gRacedBuilds = 0;

class TestLazyParent : public base::Object {
public:
    std::string code_;
};

class TestLazyChild : public TestLazyParent {
public:
    std::int64_t amount_ = 0;
};

// Has a class of its own so that the race test starts from declarations that have not run.
class TestRaced : public base::Object {
public:
    std::string text_;
};

// Registered at first run of the tests (not at start-up), so that no other test's look-up builds them first.
const base::Class& lazyParentClass() {
    // The function-local static makes the registration happen on the first call and only then,
    // however often the tests ask for the class.
    static const base::Class& c = base::ClassBuilder<TestLazyParent>::lazy(
        "TestLazyParent", [](base::ClassBuilder<TestLazyParent>& b) {
            // The parent adds 1 and the child 10, so the sum tells which declarations ran: 11
            // means each once, 12 the parent twice and 21 the child twice.
            ++gLazyBuilds;
            b.property("code", &TestLazyParent::code_).protocol("TestLazy");
        });
    return c;
}

// Registers the parent first, so that it is known by the time the child names it as its
// superclass.
const base::Class& lazyChildClass() {
    (void)lazyParentClass();
    static const base::Class& c = base::ClassBuilder<TestLazyChild, TestLazyParent>::lazy(
        "TestLazyChild", [](base::ClassBuilder<TestLazyChild, TestLazyParent>& b) {
            gLazyBuilds += 10;
            b.property("amount", &TestLazyChild::amount_).operation("double", [](TestLazyChild& o, const auto&) {
                return base::Value(o.amount_ * 2);
            });
        });
    return c;
}

const base::Class& racedClass() {
    static const base::Class& c =
        base::ClassBuilder<TestRaced>::lazy("TestRaced", [](base::ClassBuilder<TestRaced>& b) {
            ++gRacedBuilds;
            // Gives the other threads a chance to ask while the class has no property yet, which
            // makes a missing lock more likely to show.
            std::this_thread::yield();
            b.property("text", &TestRaced::text_);
        });
    return c;
}

// Moves from questions that must not run the declarations to questions that must, checking the
// counter after each group.
TEST(ClassTest, LazyRegistrationBuildsOnFirstLookUp) {
    const base::Class& kLazyChildClass = lazyChildClass();
    const base::Class& kLazyParentClass = lazyParentClass();
    // If the test is repeated in one process the classes stay built and the counter starts at 11,
    // so the checks for 11 below hold either way.
    const int before = gLazyBuilds;  // 0 unless the test runs again in this process
    // Known by name, type and superclass without running the declarations.
    EXPECT_EQ(base::Class::named("TestLazyChild"), &kLazyChildClass);
    EXPECT_EQ(base::Class::of<TestLazyChild>(), &kLazyChildClass);
    EXPECT_EQ(kLazyChildClass.superclass(), &kLazyParentClass);
    EXPECT_TRUE(kLazyChildClass.isKindOf("TestLazyParent"));
    EXPECT_EQ(gLazyBuilds, before);

    // A property looked up through the chain builds the classes it reads, once each.
    ASSERT_NE(kLazyChildClass.property("code"), nullptr);
    EXPECT_EQ(&kLazyChildClass.property("code")->declaringClass(), &kLazyParentClass);
    // The search for code begins in the child, adding 10, and goes on to the parent, adding 1.
    EXPECT_EQ(gLazyBuilds, 11);
    // Lists only what the class itself declares, so code is not counted.
    EXPECT_EQ(kLazyChildClass.properties().size(), 1u);
    EXPECT_TRUE(kLazyChildClass.conformsTo("TestLazy"));
    EXPECT_TRUE(kLazyChildClass.instancesRespondTo("setAmount:"));
    EXPECT_EQ(gLazyBuilds, 11);

    auto made = kLazyChildClass.makeInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "TestLazyChild");
    EXPECT_TRUE(made->setValueForKey(base::Value(std::int64_t{21}), "amount"));
    ASSERT_NE(kLazyChildClass.operation("double"), nullptr);
    // The operation is called directly with the instance and an empty argument list: amount is 21,
    // so the result is 42.
    EXPECT_EQ((*kLazyChildClass.operation("double"))(*made, {}).integerValue(), 42);
    // The child never declares TestLazy; it counts because conformance is inherited from its
    // parent.
    EXPECT_EQ(base::Class::classesConformingTo("TestLazy").size(), 2u);
    EXPECT_EQ(gLazyBuilds, 11);
}

TEST(ClassTest, LazyRegistrationBuildsOnceWhenLookUpsRace) {
    const base::Class& kRacedClass = racedClass();
    std::vector<std::jthread> threads;
    std::atomic<int> found = 0;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { found += kRacedClass.declaredProperty("text") != nullptr; });
    // Destroying a jthread joins it, so both counters are final before they are read.
    threads.clear();
    // All eight threads must see the property: one that arrives during the build has to wait and
    // may not read a half-built class.
    EXPECT_EQ(found, 8);
    EXPECT_EQ(gRacedBuilds, 1);
}

TEST(ClassTest, ModifierWithoutPropertyIsAProgrammingError) {
    class Lonely : public base::Object {};
    // A modifier needs a property before it, and here there is none.
    EXPECT_THROW(base::ClassBuilder<Lonely>("TestLonely").readonly(), base::InternalInconsistency);
    // The line above had registered the name before its modifier threw, so building the class
    // again fails on the duplicate name.
    EXPECT_THROW(base::ClassBuilder<Lonely>("TestLonely"), base::InternalInconsistency);  // already registered
}

}  // namespace
