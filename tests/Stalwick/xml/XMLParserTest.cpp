/*
 * Drives the event parser directly, with small delegates that record what is reported instead of
 * building objects. Each test goes through a list of documents or rounds, makes a new parser for
 * each, attaches a delegate and then inspects the delegate and the parser's result. Together they
 * hold the parser to these rules: a declared entity ends the parse with an error, a document type
 * without entities is accepted, attribute values are resolved exactly once, and equal names share
 * one address during a parse.
 */
#include "xml/XMLParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Deadline.h"

namespace {

// Keeps the attributes of every element and counts the characters, so a runaway expansion grows no memory.
struct Recorder : XMLParserDelegateInterface {
    // The names and values arrive as views, so they are copied into strings to be readable after
    // the callback.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t characters = 0;
    std::string text;  // the first 64 characters
    int parseErrors = 0;

    void parserDidStartElement(XMLParser&, std::string_view, std::string_view, std::string_view,
                               const XMLAttributes& list) override {
        // Attributes of all elements go into one flat list in document order; tests tell them
        // apart by index.
        for (const auto& [name, value] : list) attributes.emplace_back(name, value);
    }
    void parserFoundCharacters(XMLParser&, std::string_view chunk) override {
        characters += chunk.size();
        // The size check keeps 64 minus the size from reaching zero or wrapping. With 60
        // characters held and a chunk of 10, only 4 are appended.
        if (text.size() < 64) text.append(chunk.substr(0, 64 - text.size()));
    }
    void parserParseErrorOccurred(XMLParser&, const base::Error&) override { ++parseErrors; }
};

// Entities of entities: `levels` levels of ten references each, 3 * 10^levels characters in all.
std::string laughs(int levels, bool parameter) {
    // With two levels, lol1 is ten references to lol0 and lol2 ten references to lol1, which makes
    // 300 characters. Nine levels would make 3,000,000,000 from a document of a few hundred bytes.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n";
    // A parameter entity is declared with a percent sign and a space before its name, and
    // referenced as %name; instead of &name;.
    const std::string percent = parameter ? "% " : "";
    xml += "<!ENTITY " + percent + "lol0 \"lol\">\n";
    for (int i = 1; i <= levels; ++i) {
        std::string body;
        for (int n = 0; n < 10; ++n) body += (parameter ? "%lol" : "&lol") + std::to_string(i - 1) + ";";
        xml += "<!ENTITY " + percent + "lol" + std::to_string(i) + " \"" + body + "\">\n";
    }
    // Parameter entities are only recognised inside the document type, so the reference that
    // starts the expansion goes here; general ones are referenced in the root element below.
    if (parameter) xml += "%lol" + std::to_string(levels) + ";\n";
    xml += "]>\n<lolz>" + std::string(parameter ? "" : "&lol" + std::to_string(levels) + ";") + "</lolz>\n";
    return xml;
}

TEST(XMLParserTest, DocumentsDeclaringEntitiesFailAtOnce) {
    const std::string secret = "<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><c>&x;</c>";
    const std::string remote = "<!DOCTYPE c [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><c>&x;</c>";
    // The entity is declared but never referenced, so this case shows that the declaration alone
    // is enough for a refusal.
    const std::string unparsed = "<!DOCTYPE c [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]><c/>";
    const std::string externalParameter = "<!DOCTYPE c [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p;]><c/>";
    const std::string plain = "<!DOCTYPE c [<!ELEMENT c ANY><!ENTITY e \"text\">]><c>&e;</c>";
    // One entity of 20,000 characters is referenced 20,000 times, 400 million characters in all,
    // with no nesting. A limit on depth alone would not stop it.
    const std::string quadratic =
        "<!DOCTYPE c [<!ENTITY a \"" + std::string(20000, 'a') + "\">]><c>" + [] {
            std::string refs;
            for (int i = 0; i < 20000; ++i) refs += "&a;";
            return refs;
        }() + "</c>";
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"billion laughs", laughs(9, false)},
        {"parameter laughs", laughs(9, true)},
        {"quadratic", quadratic},
        {"external file", secret},
        {"external URL", remote},
        {"unparsed", unparsed},
        {"external parameter", externalParameter},
        {"internal", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        XMLParser parser(c.xml);
        parser.setDelegate(&recorder);
        // Starting from true means the check below passes only if parse actually returned false.
        bool parsed = true;
        // The time limit matters for the expanding documents: being refused after full expansion
        // would not be good enough.
        zktest::finishesWithin(std::chrono::seconds(10), [&] { parsed = parser.parse(); });
        EXPECT_FALSE(parsed);
        ASSERT_TRUE(parser.parserError());
        EXPECT_EQ(parser.parserError()->domain(), XMLParser::kErrorDomain);
        EXPECT_EQ(parser.parserError()->localizedDescription(), "Entity declarations are not accepted");
        // The failure is reported once to the delegate as well as through parserError. The zero
        // characters below show that it came before any element text was delivered.
        EXPECT_EQ(recorder.parseErrors, 1);
        EXPECT_EQ(recorder.characters, 0u);
    }
}

TEST(XMLParserTest, DocumentTypeWithoutEntitiesIsRead) {
    // The second and third documents name an external subset that is no usable DTD, and parsing
    // still has to succeed. The first declares an optional attribute, which must not add an entry
    // of its own.
    const char* documents[] = {
        "<!DOCTYPE c [<!ELEMENT c ANY><!ATTLIST c a CDATA #IMPLIED>]><c a=\"1\">t&amp;</c>",
        "<!DOCTYPE c SYSTEM \"file:///etc/hostname\"><c a=\"1\">t&amp;</c>",
        "<!DOCTYPE c PUBLIC \"-//x//y\" \"http://127.0.0.1:9/c.dtd\"><c a=\"1\">t&amp;</c>",
    };
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        Recorder recorder;
        XMLParser parser(xml);
        parser.setDelegate(&recorder);
        EXPECT_TRUE(parser.parse());
        // The letter and the resolved ampersand may come in separate chunks; the recorder joins
        // them.
        EXPECT_EQ(recorder.text, "t&");
        ASSERT_EQ(recorder.attributes.size(), 1u);
        EXPECT_EQ(recorder.attributes[0].second, "1");
    }
}

// Resolution happens once: &amp;amp; becomes &amp; and stops there, and &#x26;amp; gives the same
// because the produced ampersand does not start a new reference. A newline written as &#10; stays
// a newline, where a literal one would be normalised to a space.
TEST(XMLParserTest, AttributeValuesComeWithEntitiesResolved) {
    const struct {
        const char* value;  // as written in the document
        const char* read;
    } cases[] = {
        {"a &amp; b", "a & b"},
        {"&amp;", "&"},
        {"&#38;", "&"},
        {"&#x26;amp;", "&amp;"},
        {"&amp;amp;", "&amp;"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;", "AB"},
        {"x&#10;y", "x\ny"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The same value is placed on the root and on a nested element, so both positions are
        // checked.
        const std::string xml = std::string("<c v=\"") + c.value + "\"><d w=\"" + c.value + "\"/></c>";
        Recorder recorder;
        XMLParser parser(xml);
        parser.setDelegate(&recorder);
        ASSERT_TRUE(parser.parse());
        ASSERT_EQ(recorder.attributes.size(), 2u);
        EXPECT_EQ(recorder.attributes[0].second, c.read);
        EXPECT_EQ(recorder.attributes[1].second, c.read);
    }
}

// Names arrive interned: each occurrence of a name is the same pointer, with its own length.
TEST(XMLParserTest, NamesArriveInternedForTheWholeParse) {
    struct Name {
        std::string text;
        const void* at;  // compared only: the text is gone once the parse has returned
    };
    struct Names : XMLParserDelegateInterface {
        std::vector<Name> starts, ends, uris, attributes;
        void parserDidStartElement(XMLParser&, std::string_view name, std::string_view uri, std::string_view,
                                   const XMLAttributes& list) override {
            starts.push_back({std::string(name), name.data()});
            uris.push_back({std::string(uri), uri.data()});
            for (const auto& [attribute, value] : list) attributes.push_back({std::string(attribute), attribute.data()});
        }
        void parserDidEndElement(XMLParser&, std::string_view name, std::string_view, std::string_view) override {
            ends.push_back({std::string(name), name.data()});
        }
    };
    // The names are chosen to overlap: bb and kk begin with a and k style single letters' doubles,
    // so a wrong length would show, and x:a shares its local name with the plain a in another
    // namespace.
    const std::string xml =
        "<r xmlns=\"urn:a\"><a k=\"1\"/><bb kk=\"2\"><a k=\"3\"/></bb><x:a xmlns:x=\"urn:b\" k=\"4\"/><bb/></r>";
    for (int round = 0; round < 2; ++round) {  // and again with a new parser: nothing of the first is left
        Names names;
        XMLParser parser(xml);
        parser.setDelegate(&names);
        ASSERT_TRUE(parser.parse());
        const std::vector<std::string> expected = {"r", "a", "bb", "a", "a", "bb"};
        ASSERT_EQ(names.starts.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(names.starts[i].text, expected[i]);
        EXPECT_EQ(names.starts[1].at, names.starts[3].at);
        EXPECT_EQ(names.starts[1].at, names.starts[4].at);  // the local name, whatever its prefix
        EXPECT_EQ(names.starts[2].at, names.starts[5].at);
        ASSERT_EQ(names.ends.size(), expected.size());
        // The first element to end is the first a, so its end event must carry the same pointer as
        // its start event.
        EXPECT_EQ(names.ends.front().at, names.starts[1].at);
        EXPECT_EQ(names.ends.back().text, "r");
        EXPECT_EQ(names.uris[0].text, "urn:a");
        EXPECT_EQ(names.uris[1].at, names.uris[0].at);
        EXPECT_EQ(names.uris[4].text, "urn:b");
        // Once x:a has closed, the default namespace applies again to the last bb.
        EXPECT_EQ(names.uris[5].text, "urn:a");
        // Only k, kk, k and k are counted: the two namespace declarations are not reported as
        // attributes.
        ASSERT_EQ(names.attributes.size(), 4u);
        EXPECT_EQ(names.attributes[1].text, "kk");
        EXPECT_EQ(names.attributes[0].at, names.attributes[2].at);
        EXPECT_EQ(names.attributes[3].text, "k");
    }
}

}  // namespace
