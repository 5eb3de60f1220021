/*
 * Checks how a property descriptor is built, either by name from a registered class or straight
 * from attribute text, and which type code, class, getter and setter come out. The registered
 * fixtures kRtmBase and kRtmKinds supply the properties, and the tests only read them. The last
 * two tests cover lookups that find nothing and the lists that join a class with its superclass.
 */
#include "runtime/ZKPRtmProperty.h"

#include <gtest/gtest.h>

#include "base/ClassBuilder.h"

namespace {

// Property "b" is registered only on this class, so finding it through RtmKinds shows that a
// lookup goes on to the superclass.
class RtmBase : public base::Object {
public:
    std::int32_t a = 0;
    std::string b;
};

class RtmKinds : public RtmBase {
public:
    std::int32_t count = 0;
    double amount = 0;
    bool open = false;
    std::uint8_t flags = 0;
    std::string name;
    std::shared_ptr<base::Object> anything;
    double total = 0;
    double custom = 0;
    double computed = 0;
};

// Must stay above kRtmKinds: namespace-scope objects in one source file are initialized in order
// of definition, and the subclass is registered with this class as its superclass.
const base::Class& kRtmBase =
    base::ClassBuilder<RtmBase>("RtmBase").property("a", &RtmBase::a).property("b", &RtmBase::b);

// The order of registration matters, since PropertyLists expects the same order back. copy(),
// setter() and dynamic() follow the property they apply to.
const base::Class& kRtmKinds =
    base::ClassBuilder<RtmKinds, RtmBase>("RtmKinds")
        .property("count", &RtmKinds::count)
        .property("amount", &RtmKinds::amount)
        .property("open", &RtmKinds::open)
        .property("flags", &RtmKinds::flags)
        .property("range", "T{_NSRange=QQ},N,V_range", [](const RtmKinds&) { return base::Value(); })
        .property("name", &RtmKinds::name).copy()
        .property("anything", &RtmKinds::anything)
        .property("total", &RtmKinds::total)
        .property("custom", &RtmKinds::custom).setter("applyCustom:")
        .property("computed", &RtmKinds::computed).dynamic()
        // Redeclares the superclass's "a".
        .property("a", &RtmKinds::a);

TEST(ZKPRtmPropertyTest, TypeCodesAndClasses) {
    struct Case {
        const char* name;
        std::int32_t type;
        const base::Class* klass;
    };
    // A registered bool reports 1, the code "Tc" has in the table below, not the 12 of "TB". An
    // object field of the base type reports 14 like any object but has no class to name.
    const Case cases[] = {
        {"count", 2, nullptr},
        {"amount", 11, nullptr},
        {"open", 1, nullptr},
        {"flags", 20, nullptr},
        {"range", 20, nullptr},
        {"name", 14, base::Class::named("String")},
        {"anything", 14, nullptr},
    };
    for (const auto& c : cases) {
        ZKPRtmProperty p(c.name, &kRtmKinds);
        EXPECT_EQ(p.name(), c.name);
        EXPECT_EQ(p.type(), c.type) << c.name;
        EXPECT_EQ(p.klass(), c.klass) << c.name;
        EXPECT_EQ(ZKPRtmProperty::typeOfProperty(c.name, &kRtmKinds), c.type) << c.name;
    }
}

TEST(ZKPRtmPropertyTest, AttributeTextTable) {
    struct Case {
        const char* attributes;
        std::int32_t type;
    };
    // Code 20 is what encodings without a code of their own share. "Tr*" lands there while "T*"
    // gives 13, so a leading qualifier is not skipped.
    const Case cases[] = {{"Tc", 1},  {"Ti", 2},  {"Ts", 3},  {"Tq", 4},  {"TI", 6},  {"TS", 7},
                          {"TQ", 8},  {"Tf", 10}, {"Td", 11}, {"TB", 12}, {"T*", 13}, {"T@", 14},
                          {"T#", 15}, {"T:", 16}, {"T^i", 20}, {"TC", 20}, {"Tr*", 20}};
    for (const auto& c : cases) EXPECT_EQ(ZKPRtmProperty("x", c.attributes).type(), c.type) << c.attributes;
    // A class name that is not registered leaves the class null and does not fail.
    EXPECT_EQ(ZKPRtmProperty("x", "T@\"NoSuchClass\",&").klass(), nullptr);
    EXPECT_EQ(ZKPRtmProperty("x", "T@\"RtmKinds\",&,V_x").klass(), &kRtmKinds);
}

TEST(ZKPRtmPropertyTest, SetterNames) {
    EXPECT_EQ(ZKPRtmProperty::setterNameFor("amount"), "setAmount:");
    EXPECT_EQ(ZKPRtmProperty::setterNameFor("_amount"), "setAmount:");

    ZKPRtmProperty total("total", &kRtmKinds);
    EXPECT_EQ(total.setter(), "setTotal:");
    // An ordinary property is read through its underscored name; the dynamic one below uses the
    // plain property name.
    EXPECT_EQ(total.getter(), "_total");
    ZKPRtmProperty computed("computed", &kRtmKinds);
    EXPECT_EQ(computed.setter(), "setComputed:");
    EXPECT_EQ(computed.getter(), "computed");
    EXPECT_EQ(ZKPRtmProperty("custom", &kRtmKinds).setter(), "applyCustom:");
    // The explicit G name wins although the text also holds V_open.
    EXPECT_EQ(ZKPRtmProperty("open", "Tc,N,GisOpen,V_open").getter(), "isOpen");
    EXPECT_EQ(ZKPRtmProperty("total", "Td,D").setter(), "setTotal:");
}

TEST(ZKPRtmPropertyTest, MissingPropertiesGiveEmptyDescriptors) {
    ZKPRtmProperty missing("nothing", &kRtmKinds);
    EXPECT_EQ(missing.type(), 0);
    EXPECT_TRUE(missing.name().empty());
    EXPECT_TRUE(missing.setter().empty());
    EXPECT_EQ(ZKPRtmProperty(nullptr).type(), 0);
    EXPECT_EQ(ZKPRtmProperty::typeOfProperty("nothing", &kRtmKinds), 0);
    EXPECT_EQ(ZKPRtmProperty::typeOfProperty("count", nullptr), 0);
    EXPECT_EQ(ZKPRtmProperty::typeOfProperty("", &kRtmKinds), 0);
    // Both an empty text and a null class print as (null).
    EXPECT_EQ(missing.description(), "type=0; klass=(null); name=(null); getter=(null); setter=(null)");
    EXPECT_EQ(ZKPRtmProperty("name", &kRtmKinds).description(),
              "type=14; klass=String; name=name; getter=_name; setter=setName:");
}

TEST(ZKPRtmPropertyTest, PropertyLists) {
    auto names = [](const std::vector<std::shared_ptr<ZKPRtmProperty>>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p->name());
        return out;
    };
    // Own properties come first, then the superclass's. The redeclared "a" is not merged, so it
    // appears twice: 11 own plus 2 inherited names.
    EXPECT_EQ(names(ZKPRtmProperty::allPropertiesOfClass(&kRtmKinds)),
              (std::vector<std::string>{"count", "amount", "open", "flags", "range", "name", "anything", "total",
                                        "custom", "computed", "a", "a", "b"}));

    // The result follows the order of the request, not of registration, and drops unknown names.
    auto picked = ZKPRtmProperty::propertiesOfClass(&kRtmKinds, std::vector<std::string>{"b", "missing", "count"});
    ASSERT_TRUE(picked);
    EXPECT_EQ(names(*picked), (std::vector<std::string>{"b", "count"}));
    EXPECT_EQ((*picked)[0]->type(), 14);  // found only in the superclass
    // A null class or an absent name list gives no list at all, which differs from an empty one.
    EXPECT_FALSE(ZKPRtmProperty::propertiesOfClass(nullptr, std::vector<std::string>{"a"}));
    EXPECT_FALSE(ZKPRtmProperty::propertiesOfClass(&kRtmKinds, std::nullopt));
}

}  // namespace
