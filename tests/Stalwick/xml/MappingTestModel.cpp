/*
 * Describes the mapped test classes to the XML layer in two steps, both carried out while
 * namespace-scope constants are initialised. ClassBuilder first gives each class its named
 * properties; registerXMLMapping then attaches hooks that declare which attributes and child
 * elements carry them. The two steps are tied together by strings, the class name and the property
 * names, so a rename has to be made in both places. Constants in one file are initialised from top
 * to bottom, so the classes must stay above kMappings.
 */
#include "MappingTestModel.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace maptest {
namespace {

// The string, not the C++ type, is what registerXMLMapping uses below to name the class.
const base::Class& kPhone = base::ClassBuilder<MapPhone>("MapPhone")
                                .property("number", &MapPhone::number)
                                .property("kind", &MapPhone::kind);
const base::Class& kFax = base::ClassBuilder<MapFax>("MapFax").property("number", &MapFax::number);
const base::Class& kNote = base::ClassBuilder<MapNote>("MapNote").property("text", &MapNote::text);
const base::Class& kAddress = base::ClassBuilder<MapAddress>("MapAddress")
                                  .property("city", &MapAddress::city)
                                  .property("zip", &MapAddress::zip);
// Covers the kinds of value a mapping has to convert: optional text, a bool, 32-bit and 64-bit
// integers, a double, a float, a date, a decimal, a nested object and two lists of mixed objects.
const base::Class& kCustomer = base::ClassBuilder<ZKPMapCustomer>("ZKPMapCustomer")
                                   .property("id", &ZKPMapCustomer::id)
                                   .property("name", &ZKPMapCustomer::name)
                                   .property("memo", &ZKPMapCustomer::memo)
                                   .property("active", &ZKPMapCustomer::active)
                                   .property("count", &ZKPMapCustomer::count)
                                   .property("balance", &ZKPMapCustomer::balance)
                                   .property("ratio", &ZKPMapCustomer::ratio)
                                   .property("created", &ZKPMapCustomer::created)
                                   .property("amount", &ZKPMapCustomer::amount)
                                   .property("version", &ZKPMapCustomer::version)
                                   .property("address", &ZKPMapCustomer::address)
                                   .property("phones", &ZKPMapCustomer::phones)
                                   .property("notes", &ZKPMapCustomer::notes);
// The second template argument names the parent class, so just the added property is listed here.
const base::Class& kVendor =
    base::ClassBuilder<ZKWMapVendor, ZKPMapCustomer>("ZKWMapVendor").property("code", &ZKWMapVendor::code);
// Listed as a, b, while the mapping declares B before A, so output that followed the property
// order would be noticed.
const base::Class& kOrdered = base::ClassBuilder<MapOrdered>("MapOrdered")
                                  .property("first", &MapOrdered::first)
                                  .property("a", &MapOrdered::a)
                                  .property("b", &MapOrdered::b);
const base::Class& kRepeats = base::ClassBuilder<MapRepeats>("MapRepeats")
                                  .property("one", &MapRepeats::one)
                                  .property("two", &MapRepeats::two);
const base::Class& kNamed = base::ClassBuilder<MapNamed>("MapNamed").property("value", &MapNamed::value);
// This class and the next two have neither properties nor a registered mapping, so their element
// names cannot come from a hook.
const base::Class& kBareCustomer = base::ClassBuilder<ZKPCustomer>("ZKPCustomer");
const base::Class& kBareUser = base::ClassBuilder<ZKWUser>("ZKWUser");
const base::Class& kBareDTO = base::ClassBuilder<V3CustomerDTO>("V3CustomerDTO");

// Initialising this array is what makes the registration calls; each one yields a bool to store.
const bool kMappings[] = {
    registerXMLMapping("MapPhone", {.fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) {
                                            // With a single argument the attribute and the
                                            // property share one name.
                                            node.addAttribute("kind");
                                            // Makes number the text of the element itself: a phone
                                            // with number 555 is written with 555 between its
                                            // tags, not inside a child element.
                                            node.addValueChildElement("number");
                                        }}),
    registerXMLMapping("MapFax",
                       {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Number", "number"); }}),
    registerXMLMapping("MapNote",
                       {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Text", "text"); }}),
    registerXMLMapping("MapAddress", {.fillXMLMetaData =
                                          [](XMLComplexElementMetaData& node) {
                                              node.addSimpleChildElement("City", "city");
                                              node.addSimpleChildElement("Zip", "zip");
                                          }}),
    registerXMLMapping("ZKPMapCustomer",
                       {.fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                // With two arguments the XML name comes first and the property
                                // name second, here attribute "Id" for property id.
                                node.addAttribute("Id", "id");
                                node.addSimpleChildElement("Name", "name");
                                node.addSimpleChildElement("Memo", "memo");
                                node.addSimpleChildElement("Active", "active");
                                node.addSimpleChildElement("Count", "count");
                                node.addSimpleChildElement("Balance", "balance");
                                node.addSimpleChildElement("Ratio", "ratio");
                                node.addSimpleChildElement("Created", "created");
                                node.addSimpleChildElement("Amount", "amount");
                                node.addSimpleChildElement("Version", "version");
                                // The address is an object with a mapping of its own, unlike the
                                // simple values above.
                                node.addChildElement("Address", "address");
                                // Two element types feed the same property, so one phones list can
                                // mix MapPhone and MapFax objects. That is why its items are held
                                // as base::Object.
                                node.addChildElementOfType(&kPhone, "phones");
                                node.addChildElementOfType(&kFax, "phones");
                                // Here the items are declared under the name "Notes", and both
                                // listed classes may appear in it. A MapPhone can therefore belong
                                // to either notes or phones, and its place in the XML has to
                                // decide which.
                                node.addArrayWithName("Notes", "notes", {&kNote, &kPhone});
                            }}),
    registerXMLMapping("ZKWMapVendor", {.fillXMLMetaData =
                                            [](XMLComplexElementMetaData& node) {
                                                // The node already holds the customer's declarations
                                                // when this hook runs. Removal goes by the XML name
                                                // "Id", not by the property name id; the property
                                                // still exists on the object but is no longer
                                                // mapped.
                                                node.removeAttribute("Id");
                                                node.addAttribute("Code", "code");
                                            }}),
    registerXMLMapping("MapOrdered", {.fillXMLMetaData =
                                          [](XMLComplexElementMetaData& node) {
                                              node.addSimpleChildElement("First", "first");
                                              // The position of this call matters: B and A come
                                              // after it and take part in the order, B first,
                                              // while First was declared too early for it.
                                              node.setIsOrdered(true);
                                              node.addSimpleChildElement("B", "b");
                                              node.addSimpleChildElement("A", "a");
                                          }}),
    registerXMLMapping("MapRepeats", {.fillXMLMetaData =
                                          [](XMLComplexElementMetaData& node) {
                                              // Each pair gives one XML name to two properties.
                                              // Attribute x stays with one, because the first
                                              // attribute wins, and child Y goes to two, because
                                              // the last child wins.
                                              node.addAttribute("x", "one");
                                              node.addAttribute("x", "two");
                                              node.addSimpleChildElement("Y", "one");
                                              node.addSimpleChildElement("Y", "two");
                                          }}),
    registerXMLMapping("MapNamed", {.getXMLElementName = [](const base::Class&) { return std::string("Named"); },
                                    .fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) { node.addAttribute("value"); }}),
};

}  // namespace
}  // namespace maptest
