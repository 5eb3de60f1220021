/*
 * Checks the reading half of the mapping: XML text goes in with a root class, and the fields of
 * the resulting object, or a null result and the captured log, are compared. The root element's
 * own name plays no part, which is why documents start with c, p or a prefixed name. Below the
 * root, element names must match the declarations exactly, while attribute names match in any
 * case. Tests that read several documents with one reader show that nothing is carried from one
 * parse into the next.
 */
#include "xml/XMLParserDelegate.h"

#include <gtest/gtest.h>

#include "MappingTestModel.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Class.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace maptest {
namespace {

// Null stands for two outcomes here, a failed parse and an object of some other class, since the
// cast yields null for both.
std::shared_ptr<ZKPMapCustomer> read(std::string_view xml, const char* className = "ZKPMapCustomer") {
    XMLParserDelegate reader;
    return std::dynamic_pointer_cast<ZKPMapCustomer>(reader.parseXML(xml, base::Class::named(className)));
}

// A bad date costs only its own field: the customer is still returned, with its name read and
// created left empty.
TEST(XMLParserDelegateTest, ADateOutsideItsRangesIsLeftOutAndItsElementLogged) {
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"2014-13-05", false},           {"2014-03-45", false}, {"2014-02-30", false},
        {"2014-03-05T25:00:00Z", false}, {"0000-03-05", false}, {"2024-02-29", true},
        {"2014-03-05T23:59:59Z", true},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ZKPMapCustomer> customer;
        std::string logged;
        {
            zktest::LogCapture log;
            // The length is taken before reading so that the search below sees only what this
            // document logged. The text is copied out because the capture ends with the block.
            const std::size_t before = log.text().size();
            customer = read(std::string("<c><Name>n</Name><Created>") + c.text + "</Created></c>");
            logged = log.text().substr(before);
        }
        ASSERT_TRUE(customer) << c.text;
        EXPECT_EQ(customer->name, "n") << c.text;
        EXPECT_EQ(customer->created.has_value(), c.kept) << c.text;
        // Logged and kept must be exact opposites: 2014-02-30 leaves created empty and logs the
        // field, 2024-02-29 is kept and logs nothing of the kind.
        EXPECT_EQ(logged.find("Invalid date in field Created") != std::string::npos, !c.kept)
            << c.text << ": " << logged;
    }
}

TEST(XMLParserDelegateTest, ReadsAttributesTextObjectsAndArrays) {
    // The root's prefix, its namespace and the undeclared attribute are all passed over without
    // failing the document.
    auto c = read(R"(<?xml version="1.0"?>
<x:Anything xmlns:x="urn:test" ID="7" unknown="u">
  <Name>  Ann &amp; Bo  </Name>
  <Active>YES</Active><Count>-12abc</Count><Balance>2.5</Balance>
  <Created>2014-03-05</Created><Amount>10.25</Amount><Version>99999999999</Version>
  <Address><City>Oslo</City><Zip>0150</Zip></Address>
  <mapPhone KIND="cell">555</mapPhone>
  <mapFax><Number>2</Number></mapFax>
  <mapPhone kind="home">666</mapPhone>
  <Notes><mapNote><Text>a</Text></mapNote><mapPhone>7</mapPhone><mapNote><Text>b</Text></mapNote></Notes>
</x:Anything>)");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, "7");                  // attributes match whatever their case
    EXPECT_EQ(c->name, "  Ann & Bo  ");      // white space inside a text element stays
    EXPECT_TRUE(c->active);
    // The number is read up to the first character that does not fit, so -12abc gives -12 and not
    // an error or 0.
    EXPECT_EQ(c->count, -12);
    EXPECT_DOUBLE_EQ(c->balance, 2.5);
    ASSERT_TRUE(c->created);
    EXPECT_DOUBLE_EQ(c->created->timeIntervalSince1970(), 1394020800.0);
    EXPECT_EQ(c->amount->toString(), "10.25");
    // The value exceeds the 32-bit maximum of 2147483647, so a narrower conversion on the way
    // would show here.
    EXPECT_EQ(c->version, 99999999999);
    ASSERT_TRUE(c->address);
    EXPECT_EQ(c->address->city, "Oslo");
    EXPECT_EQ(c->address->zip, "0150");
    ASSERT_EQ(c->phones.size(), 3u);        // flat array in document order, whatever the class
    EXPECT_EQ(std::dynamic_pointer_cast<MapPhone>(c->phones[0])->kind, "cell");
    EXPECT_EQ(std::dynamic_pointer_cast<MapPhone>(c->phones[0])->number, "555");
    EXPECT_EQ(std::dynamic_pointer_cast<MapFax>(c->phones[1])->number, "2");
    EXPECT_EQ(std::dynamic_pointer_cast<MapPhone>(c->phones[2])->number, "666");
    // Phones and notes both accept mapPhone; the enclosing Notes element decides which array the
    // item joins.
    ASSERT_EQ(c->notes.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<MapNote>(c->notes[0])->text, "a");
    EXPECT_EQ(std::dynamic_pointer_cast<MapPhone>(c->notes[1])->number, "7");
    EXPECT_EQ(std::dynamic_pointer_cast<MapNote>(c->notes[2])->text, "b");
}

TEST(XMLParserDelegateTest, SkipsUndeclaredSubtreesAndTextBetweenChildren) {
    // Text directly inside c or Address, such as stray and town, belongs to no field and is
    // dropped. The lower-case name element counts as undeclared. The outer Skip end tag arrives
    // when no skip is running and must not close the customer, or the Name after it would be lost.
    auto c = read(R"(<c>stray<Skip><Name>hidden</Name><Skip>inner</Skip><Memo>after inner</Memo></Skip>
<Name>shown<Memo>inside text</Memo></Name><name>wrong case</name><Address>town<City>Oslo</City></Address></c>)");
    ASSERT_TRUE(c);
    // A child inside a text element is skipped as an element; its characters still reach the text.
    EXPECT_EQ(c->name, "showninside text");
    // The skip ended at the inner end tag of the same name, so the memo after it was read.
    EXPECT_EQ(c->memo, "after inner");
    ASSERT_TRUE(c->address);
    EXPECT_EQ(c->address->city, "Oslo");
}

TEST(XMLParserDelegateTest, ValueChildTakesTheElementText) {
    XMLParserDelegate reader;
    // The comment splits the text into 12 and 3, which arrive separately and have to be joined
    // before the number is set.
    auto phone = std::dynamic_pointer_cast<MapPhone>(
        reader.parseXML(std::string_view("<p kind=\"k\">12<!-- no -->3<![CDATA[cdata]]></p>"), base::Class::named("MapPhone")));
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->number, "123");  // CDATA contributes nothing
    EXPECT_EQ(phone->kind, "k");
    // The reader can be used again.
    phone = std::dynamic_pointer_cast<MapPhone>(reader.parseXML(std::string_view("<p>4</p>"), base::Class::named("MapPhone")));
    ASSERT_TRUE(phone);
    // Text left over from the first document would give 1234 here.
    EXPECT_EQ(phone->number, "4");
}

TEST(XMLParserDelegateTest, MalformedDocumentsAndMissingInputs) {
    zktest::LogCapture log;
    EXPECT_FALSE(read("<c><Name>x</c>"));
    // Column 15 is the position just after the wrong end tag: the document is 14 characters long
    // and ends with that tag.
    EXPECT_NE(log.text().find("PARSING ERROR 76, Description: Opening and ending tag mismatch: Name line 1 and c, Line: 1, Column: 15"),
              std::string::npos)
        << log.text();
    XMLParserDelegate reader;
    // No data or no class gives a null object, whereas an empty root element, as in the last
    // check, is a complete document and gives an object with defaults.
    EXPECT_FALSE(reader.parseXML(std::nullopt, base::Class::named("ZKPMapCustomer")));
    EXPECT_FALSE(reader.parseXML(std::string_view("<c/>"), nullptr));
    EXPECT_FALSE(parseXMLData(*base::Class::named("ZKPMapCustomer"), std::nullopt));
    EXPECT_TRUE(parseXMLData(*base::Class::named("ZKPMapCustomer"), std::string_view("<c/>")));
}

TEST(XMLParserDelegateTest, EntityDeclarationsAreRefusedAndReferencesResolved) {
    const std::string path = zktest::testHome() + "/secret.txt";
    {
        // The file really exists and is closed, so flushed, before the parse; if the entity were
        // loaded, its content would be there to find.
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("SECRET", f);
        std::fclose(f);
    }
    zktest::LogCapture log;
    const std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE c [<!ENTITY xxe SYSTEM \"file://" + path +
                            "\">]>\n<c><Name>a&xxe;b</Name></c>";
    EXPECT_FALSE(read(xml));
    EXPECT_NE(log.text().find("PARSING ERROR 104, Description: Entity declarations are not accepted, Line: 2"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("SECRET"), std::string::npos);

    // The predefined entities and character references need no declaration, so they still work:
    // code 38 is the ampersand and 65 the letter A.
    auto c = read("<c ID=\"a &amp; b&#38;\"><Memo>&#65;&lt;</Memo></c>");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, "a & b&");
    EXPECT_EQ(c->memo, "A<");
}

TEST(XMLParserDelegateTest, NamesUnderEachParentAndAcrossParsesStayApart) {
    // The same names under different parents, many times over, then documents read one after the other by
    // one reader: each name reaches its own node in every parse.
    std::string xml = "<c><Address><City>Oslo</City><Zip>0150</Zip></Address>";
    // Each round adds one fax and then one phone, so fax i lands at index 2i and phone i at 2i +
    // 1, 600 items in all. Number is a child element in the fax, while the phone takes its own
    // text as number.
    for (int i = 0; i < 300; ++i) {
        xml += "<mapFax><Number>" + std::to_string(i) + "</Number></mapFax>";
        xml += "<mapPhone kind=\"k" + std::to_string(i) + "\">" + std::to_string(i) + "</mapPhone>";
    }
    xml += "<Notes><mapNote><Text>t</Text></mapNote></Notes><Name>n</Name></c>";
    XMLParserDelegate reader;
    auto c = std::dynamic_pointer_cast<ZKPMapCustomer>(reader.parseXML(xml, base::Class::named("ZKPMapCustomer")));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->phones.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        const auto fax = std::dynamic_pointer_cast<MapFax>(c->phones[2 * i]);
        const auto phone = std::dynamic_pointer_cast<MapPhone>(c->phones[2 * i + 1]);
        ASSERT_TRUE(fax && phone) << i;
        EXPECT_EQ(fax->number, std::to_string(i));
        EXPECT_EQ(phone->number, std::to_string(i));
        EXPECT_EQ(phone->kind, "k" + std::to_string(i));
    }
    ASSERT_EQ(c->notes.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<MapNote>(c->notes[0])->text, "t");
    // Name follows all the repeated items, so reading it correctly shows that the reader is back
    // at the customer after each of them.
    EXPECT_EQ(c->name, "n");
    ASSERT_TRUE(c->address);
    EXPECT_EQ(c->address->city, "Oslo");

    // Each document leaves out something its predecessor set. If a value stayed behind, the second
    // would still have the name a, and the fourth the count 3.
    const struct {
        const char* xml;
        std::optional<std::string> name, memo;
        std::int32_t count;
    } documents[] = {
        {"<c><Name>a</Name></c>", "a", std::nullopt, 0},
        {"<c><Memo>b</Memo></c>", std::nullopt, "b", 0},
        {"<c><Count>3</Count></c>", std::nullopt, std::nullopt, 3},
        {"<c><Name>d</Name><Memo>e</Memo></c>", "d", "e", 0},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.xml);
        auto one = std::dynamic_pointer_cast<ZKPMapCustomer>(
            reader.parseXML(std::string_view(d.xml), base::Class::named("ZKPMapCustomer")));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->name, d.name);
        EXPECT_EQ(one->memo, d.memo);
        EXPECT_EQ(one->count, d.count);
    }
}

}  // namespace
}  // namespace maptest
