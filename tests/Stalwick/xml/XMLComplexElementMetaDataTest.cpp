/*
 * Checks mainly the writing half of the object mapping: model objects filled in by hand are turned
 * into XML or JSON text and compared with literal strings. Most tests take one customer with an id
 * and a name, set a few more properties and match all or part of what getXMLString returns.
 * Element names, attributes and order come from the model classes, so a change there shows up here
 * as a failed literal. Other tests call single pieces directly: type codes, escaping, date
 * conversion and child lookup.
 */
#include "xml/XMLComplexElementMetaData.h"

#include <gtest/gtest.h>

#include "MappingTestModel.h"
#include "base/Class.h"
#include "base/JSON.h"
#include "xml/XMLValueText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace maptest {
namespace {

// The lookup result is dereferenced without a check, so the name has to be one that is registered.
const base::Class& cls(const char* name) { return *base::Class::named(name); }

// The id comes out as the Id attribute and the name as the Name child; the rest keeps its
// defaults, so a test sets only what it looks at.
std::shared_ptr<ZKPMapCustomer> customer() {
    auto c = std::make_shared<ZKPMapCustomer>();
    c->id = "7";
    c->name = "Ann";
    return c;
}

TEST(XMLMappingWriterTest, TypeCodesOfProperties) {
    const base::Class* c = &cls("ZKPMapCustomer");
    struct Case {
        const char* property;
        std::int32_t type;
    };
    // The code does not identify a type uniquely: version holds a number yet shares 32 with the
    // text property name, and the single object address shares its code with the array phones.
    // Arrays are told apart through childInfo instead.
    const Case cases[] = {{"active", 1},  {"count", 2},    {"ratio", 4},       {"balance", 8},   {"created", 16},
                          {"name", 32},   {"version", 32}, {"amount", 64},     {"address", 0x18000},
                          {"phones", 0x18000}};
    for (const auto& k : cases) EXPECT_EQ(getPropertyType(c, k.property), k.type) << k.property;
}

TEST(XMLMappingWriterTest, ElementHoldsAttributesAndChildrenInDeclarationOrder) {
    auto c = customer();
    c->active = true;
    c->count = 3;
    c->balance = 12.5;
    c->amount = base::Decimal::fromString("100.10");
    c->version = 9;
    // Ratio was not set and still appears as 0, while the unset created date is left out. The
    // decimal 100.10 loses its trailing zero. The two spaces after the element name are part of
    // the format.
    EXPECT_EQ(getXMLString(c),
              "<mapCustomer  Id=\"7\"><Name>Ann</Name><Active>true</Active><Count>3</Count><Balance>12.5</Balance>"
              "<Ratio>0</Ratio><Amount>100.1</Amount><Version>9</Version></mapCustomer>");
}

TEST(XMLMappingWriterTest, EscapingTable) {
    // Newline and tab become numeric references, the tab padded to two digits, while the carriage
    // return in the next case passes through unchanged.
    EXPECT_EQ(zkpEscapeXML("<&\"\n\t"), "&lt;&amp;&quot;&#10;&#09;");
    EXPECT_EQ(zkpEscapeXML("a'b>c\rd"), "a&apos;b&gt;c\rd");
    // The control characters 0x01 and 0x1F and the code point U+FFFE (bytes EF BF BE) are not
    // allowed in XML 1.0, so they are dropped and their neighbours close up.
    EXPECT_EQ(zkpEscapeXML(std::string("x\x01y\x1f") + "z\xEF\xBF\xBE"), "xyz");
    EXPECT_EQ(zkpEscapeXML("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");  // the emoji stays
    // C3 opens a two-byte sequence that never finishes; only that byte is lost, not the text
    // before it.
    EXPECT_EQ(zkpEscapeXML("bad\xC3"), "bad");
    EXPECT_EQ(zkpEscapeXML(""), "");

    auto c = customer();
    c->memo = "<&\"\n\t \xF0\x9F\x98\x80";
    EXPECT_NE(getXMLString(c).find("<Memo>&lt;&amp;&quot;&#10;&#09; \xF0\x9F\x98\x80</Memo>"), std::string::npos);
}

TEST(XMLMappingWriterTest, DatesWrittenAndRead) {
    // 5 March 2014, 17:20 UTC.
    auto c = customer();
    c->created = base::Date(1394040000.0);
    EXPECT_NE(getXMLString(c).find("<Created>2014-03-05T17:20:00.000Z</Created>"), std::string::npos);
    // Half a second before the epoch has to round down to the previous second: -1 s plus 500 ms,
    // not 0 s with a negative fraction.
    EXPECT_EQ(zkpZuluDateString(base::Date(-0.5)), "1969-12-31T23:59:59.500Z");

    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // A date alone means noon: midnight of 5 March 2014 is 1393977600, and adding 43200 gives
    // 1394020800. A time that is present but out of range makes the whole text invalid; it does
    // not fall back to the date.
    const Case cases[] = {
        {"2014-03-05", 1394020800.0},  // noon UTC of the day
        {"2014-03-05T17:20:00Z", 1394040000.0},
        {"2014-03-05T17:20:00.250Z", 1394040000.25},
        {"2014-02-30", std::nullopt},
        {"2014-03-05T17:20:00-07:00", std::nullopt},  // no "Z": taken as a date alone
        {"yesterday", std::nullopt},
        // Every field in its range.
        {"2014-13-05", std::nullopt},
        {"2014-03-45", std::nullopt},
        {"2014-03-05T25:00:00Z", std::nullopt},
        {"2014-03-05T17:60:00Z", std::nullopt},
        {"2014-03-05T17:20:60Z", std::nullopt},
        {"0000-03-05", std::nullopt},
        {"0000-03-05T17:20:00Z", std::nullopt},
        {"", std::nullopt},
        {"2024-02-29", 1709208000.0},
        {"2014-03-05T23:59:59Z", 1394063999.0},
        {"2014-03-05T23:59:59.999Z", 1394063999.999},
    };
    for (const auto& k : cases) {
        auto d = parseDateString(k.text);
        // Presence is compared first because the value check below dereferences both sides.
        ASSERT_EQ(d.has_value(), k.seconds.has_value()) << k.text;
        if (d) {
            EXPECT_DOUBLE_EQ(d->timeIntervalSince1970(), *k.seconds) << k.text;
        }
    }
}

TEST(XMLMappingWriterTest, AbsentValuesWriteNothingButBooleansAlwaysWrite) {
    // Nothing is set here: the text, date, decimal, object and array properties vanish, while
    // booleans and plain numbers have no absent state and come out as false or 0.
    auto c = std::make_shared<ZKPMapCustomer>();
    // The empty attribute still contributes its space.
    EXPECT_EQ(getXMLString(c), "<mapCustomer  ><Active>false</Active><Count>0</Count><Balance>0</Balance><Ratio>0</Ratio>"
                               "<Version>0</Version></mapCustomer>");
    auto phone = std::make_shared<MapPhone>();
    // The only attribute is empty and there is no body: the element is still written.
    EXPECT_EQ(getXMLString(phone), "<mapPhone  />");
    phone->kind = "cell";
    phone->number = "555";
    EXPECT_EQ(getXMLString(phone), "<mapPhone  kind=\"cell\">555</mapPhone>");
    EXPECT_EQ(getXMLString(std::make_shared<ZKPCustomer>()), "");  // no declaration
}

TEST(XMLMappingWriterTest, ObjectsFlatAndWrappedArrays) {
    auto c = customer();
    c->address = std::make_shared<MapAddress>();
    c->address->city = "Oslo";
    auto phone = std::make_shared<MapPhone>();
    phone->number = "1";
    auto fax = std::make_shared<MapFax>();
    fax->number = "2";
    c->phones = {phone, fax};
    std::string xml = getXMLString(c);
    // The object child is written under the child element name; both flat items under their own names,
    // once, although two element names feed the property.
    EXPECT_NE(xml.find("<Address><City>Oslo</City></Address><mapPhone  >1</mapPhone><mapFax><Number>2</Number></mapFax>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("Notes"), std::string::npos);  // an empty wrapped array writes nothing

    auto note = std::make_shared<MapNote>();
    note->text = "n";
    // Items of different classes may share one wrapped array; each keeps its own element name
    // inside the single Notes element.
    c->notes = {note, phone};
    xml = getXMLString(c);
    EXPECT_NE(xml.find("<Notes><mapNote><Text>n</Text></mapNote><mapPhone  >1</mapPhone></Notes>"), std::string::npos)
        << xml;
}

TEST(XMLMappingWriterTest, OrderedRepeatedAndNamedDeclarations) {
    // The property first has a value but is not written, and B comes before A, so the output
    // follows the class's own ordering and not the order of assignment.
    auto o = std::make_shared<MapOrdered>();
    o->first = "f";
    o->a = "1";
    o->b = "2";
    EXPECT_EQ(getXMLString(o), "<mapOrdered><B>2</B><A>1</A></mapOrdered>");

    auto r = std::make_shared<MapRepeats>();
    r->one = "1";
    r->two = "2";
    EXPECT_EQ(getXMLString(r), "<mapRepeats  x=\"1\"><Y>2</Y></mapRepeats>");

    // The root element is Named, not a name derived from the class as in mapOrdered or mapRepeats.
    auto n = std::make_shared<MapNamed>();
    n->value = "v";
    EXPECT_EQ(getXMLString(n), "<Named  value=\"v\"/>");
}

// The id is set on purpose: it must not appear, although the Name child still comes through from
// the superclass.
TEST(XMLMappingWriterTest, SubclassInheritsAndDropsAnAttribute) {
    auto v = std::make_shared<ZKWMapVendor>();
    v->id = "7";
    v->code = "C";
    v->name = "Bo";
    const std::string xml = getXMLString(v);
    EXPECT_TRUE(xml.starts_with("<mapVendor  Code=\"C\"><Name>Bo</Name>")) << xml;
    // The superclass's own mapping keeps its attribute.
    EXPECT_TRUE(getXMLString(customer()).starts_with("<mapCustomer  Id=\"7\">"));
    auto mapping = getXMLMetaData(cls("ZKWMapVendor"));
    EXPECT_EQ(mapping->elementClass(), &cls("ZKWMapVendor"));
    EXPECT_EQ(mapping, getXMLMetaData(cls("ZKWMapVendor")));  // built once
}

TEST(XMLMappingWriterTest, MetaDataJSONIsValidJSON) {
    auto c = customer();
    // Backslash, quotes, newline and a control character all need escaping in JSON. Unlike the XML
    // writer, which drops 0x01, this output has to give it back after parsing.
    c->name = "back\\slash \"quoted\"\n\x01 \xF0\x9F\x98\x80";
    c->address = std::make_shared<MapAddress>();
    c->address->city = "Oslo";
    auto phone = std::make_shared<MapPhone>();
    phone->number = "1";
    c->phones = {phone};
    const std::string json = getXMLMetaData(cls("ZKPMapCustomer"))->toJSON(base::Value(c));
    auto parsed = base::JSON::read(json);
    ASSERT_TRUE(parsed) << json;
    EXPECT_EQ((*parsed)["Id"].stringValue(), "7");
    EXPECT_EQ((*parsed)["name"].stringValue(), "back\\slash \"quoted\"\n\x01 \xF0\x9F\x98\x80");
    EXPECT_EQ((*parsed)["address"]["city"].stringValue(), "Oslo");
    EXPECT_EQ((*parsed)["phones"].at(0)["number"].stringValue(), "1");
    EXPECT_EQ((*parsed)["active"].stringValue(), "false");
    // Looking values up in the parsed result hides key order and spacing, so the raw start of the
    // text is compared too.
    EXPECT_TRUE(json.starts_with("{\"Id\" : \"7\", \"name\" : ")) << json;
}

TEST(XMLMappingWriterTest, ChildInfoDescription) {
    // childInfo and getChildElement are reached through the complex element type, hence the cast;
    // a null result would mean the class got another kind of mapping.
    auto mapping = std::dynamic_pointer_cast<XMLComplexElementMetaData>(getXMLMetaData(cls("ZKPMapCustomer")));
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->childInfo("mapPhone")->description(), "propertyName=phones; isPropertyArray=1; XML element name=mapPhone");
    // mapPhone and mapFax both feed the phones property, and both report a flat array.
    EXPECT_TRUE(mapping->childInfo("mapFax")->isFlatArray());
    EXPECT_TRUE(mapping->childInfo("Notes")->isWrappedArray());
    EXPECT_FALSE(mapping->childInfo("Address")->isArray());
    EXPECT_EQ(mapping->getChildElement("name"), nullptr);  // exact names
}

}  // namespace
}  // namespace maptest
