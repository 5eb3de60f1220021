/*
 * Builds an object tree from parser events with two stacks: one of open mapped elements, one of
 * the objects being filled. A start tag finds the element's node and may push a new object; an end
 * tag applies the collected text, then hands a finished child object to its parent. Elements
 * without a node are skipped with their content. Children of flat arrays wait in the parent's
 * frame and are written together when that frame is finished. The state must be reset after each
 * parse, because the start of a document throws if either stack is not empty.
 */
#include "xml/XMLParserDelegate.h"

#include <cstdint>

#include "base/Class.h"
#include "base/Error.h"
#include "base/Format.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLArrayElementMetaData.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

std::shared_ptr<base::Object> XMLParserDelegate::parseXML(const std::optional<std::string_view>& data,
                                                          const base::Class* cls) {
    if (!data || !cls) return nullptr;
    documentMetaData_ = getXMLMetaData(*cls);
    if (!documentMetaData_) {
        ZKP_LOG_ERROR(base::format(
            "Unable to get metadata for document root element of class %@ when parsing XML data.", cls->name()));
        return nullptr;
    }
    metaDataStack_.reserve(10);
    objectStack_.reserve(10);
    // lookUpChild indexes the table without checking its size, so it must be filled before parsing
    // starts. Old entries must go too, since their name pointers belong to an earlier parser.
    childLookups_.assign(kChildLookups, ChildLookup{});
    elementSimpleInnerText_.reserve(50);
    XMLParser parser(*data);
    parser.setDelegate(this);
    const bool ok = parser.parse();
    std::shared_ptr<base::Object> result;
    // The root's end tag leaves its frame on the stack, so its flat arrays are written here. After
    // a failed parse the partly built tree is dropped and null is returned.
    if (ok && !objectStack_.empty()) {
        flushFlatArrays(objectStack_.back());
        result = objectStack_.back().value.asObject();
    }
    reset();
    return result;
}

void XMLParserDelegate::reset() {
    metaDataStack_.clear();
    childLookups_.clear();
    objectStack_.clear();
    elementSubtreeToIgnore_.reset();
    documentMetaData_.reset();
    elementSimpleInnerText_.clear();
}

void XMLParserDelegate::parserDidStartDocument(XMLParser&) {
    if (!metaDataStack_.empty())
        throw base::InternalInconsistency("Element stack is not empty at the start of an XML document.");
    if (!objectStack_.empty())
        throw base::InternalInconsistency("Object stack is not empty at the start of an XML document.");
}

// Remembers the search for a child by parent and name. Comparing name pointers is enough because
// the parser interns local names for the whole parse. The reference holds only until another
// lookup takes the same slot, so callers copy what they need.
const XMLParserDelegate::ChildLookup& XMLParserDelegate::lookUpChild(const XMLSimpleElementMetaData* parent,
                                                                     std::string_view elementName) {
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15u;  // Fibonacci hashing of the two pointers
    const std::uint64_t key =
        (reinterpret_cast<std::uintptr_t>(parent) ^ reinterpret_cast<std::uintptr_t>(elementName.data()) * kGolden) *
        kGolden;
    ChildLookup& slot = childLookups_[key >> (64 - kChildLookupBits)];
    // A clash overwrites the slot and costs a new search. A null child is remembered as well, so
    // repeated unmapped elements are not searched for each time.
    if (slot.parent != parent || slot.name != elementName.data() || slot.length != elementName.size())
        slot = {parent, elementName.data(), elementName.size(), parent->getChildElement(elementName),
                parent->childInfo(elementName)};
    return slot;
}

void XMLParserDelegate::parserDidStartElement(XMLParser&, std::string_view elementName, std::string_view,
                                              std::string_view, const XMLAttributes& attributes) {
    if (elementSubtreeToIgnore_) return;
    // The root element takes the document's node whatever its tag is called; only deeper elements
    // are looked up by name.
    const XMLSimpleElementMetaData* node = documentMetaData_.get();
    const ChildElementInfo* info = nullptr;
    if (!metaDataStack_.empty()) {
        const ChildLookup& child = lookUpChild(metaDataStack_.back().node, elementName);
        node = child.node;
        info = child.info;
    }
    if (!node) {
        elementSubtreeToIgnore_.emplace(elementName);
        return;
    }
    base::Value object = node->makeObjectInContext(context_.get());
    if (!object.isNull()) {
        Frame frame;
        // The pointer is taken before the value is moved into the frame.
        frame.object = object.objectPointer();
        frame.value = std::move(object);
        // Attributes are views that end with this callback, so they are applied now, before any
        // child element is seen.
        node->processAttributes(attributes, frame.object);
        objectStack_.push_back(std::move(frame));
    } else if (node->isObjectValued()) {
        // An object-valued node that makes nothing is a declaration error: skip what it stands for.
        ZKP_LOG_ERROR(base::format("No object made for element %@ when parsing XML data.", elementName));
        elementSubtreeToIgnore_.emplace(elementName);
        return;
    }
    // Keeping a view of the name is possible because interned names stay valid until the parse
    // returns.
    metaDataStack_.push_back({node, elementName, info});
    // One buffer serves all depths. Clearing it here keeps white space between a parent's tags out
    // of the child's text.
    elementSimpleInnerText_.clear();
}

void XMLParserDelegate::parserDidEndElement(XMLParser&, std::string_view elementName, std::string_view,
                                            std::string_view) {
    if (elementSubtreeToIgnore_) {
        if (*elementSubtreeToIgnore_ == elementName) elementSubtreeToIgnore_.reset();
        return;
    }
    // A skip ended early by a nested element of the same name leaves the outer end tag over; it closes no
    // mapped element.
    if (metaDataStack_.empty()) return;
    const OpenElement open = metaDataStack_.back();
    // Interned names normally match by pointer; the text is compared only when the pointers
    // differ.
    if (open.name.data() != elementName.data() && open.name != elementName) return;
    const XMLSimpleElementMetaData* node = open.node;
    // Must run before the object stack is popped: a simple node's text goes to the object around
    // it, an object-valued node's text to its own object.
    if (!objectStack_.empty()) node->setXMLText(elementSimpleInnerText_, objectStack_.back().object);
    metaDataStack_.pop_back();
    // Simple nodes have nothing to hand over, and the last object must stay on the stack for
    // parseXML to return.
    if (!node->isObjectValued() || objectStack_.size() <= 1 || metaDataStack_.empty()) return;

    Frame child = std::move(objectStack_.back());
    objectStack_.pop_back();
    // The child's own arrays are written while its frame still exists; afterwards only its value
    // is passed on.
    flushFlatArrays(child);
    const XMLSimpleElementMetaData* parentNode = metaDataStack_.back().node;
    Frame& parent = objectStack_.back();
    if (const ChildElementInfo* info = open.info; info && info->isFlatArray()) {
        // Collected here and set once: appending through the property would copy the array each time.
        for (auto& [pendingInfo, items] : parent.pendingFlatArrays) {
            // Comparing property names as well lets differently named elements that feed one
            // property share one array, in document order.
            if (pendingInfo == info || pendingInfo->propertyName() == info->propertyName()) {
                items.push_back(std::move(child.value));
                return;
            }
        }
        base::Array items;
        items.push_back(std::move(child.value));
        parent.pendingFlatArrays.emplace_back(info, std::move(items));
        return;
    }
    parentNode->setChildObj(std::move(child.value), elementName, parent.value);
}

void XMLParserDelegate::flushFlatArrays(Frame& frame) {
    if (frame.pendingFlatArrays.empty() || !frame.object) return;
    for (auto& [info, items] : frame.pendingFlatArrays) {
        // Items already in the property stay in front: two existing and three pending make five,
        // with the pending ones last in document order.
        base::Value current = frame.object->valueForKey(info->propertyName());
        base::Array merged = current.asArray() ? std::move(*current.asArray()) : base::Array();
        if (merged.empty()) {
            merged = std::move(items);
        } else {
            merged.reserve(merged.size() + items.size());
            for (auto& item : items) merged.push_back(std::move(item));
        }
        (void)frame.object->setValueForKey(base::Value(std::move(merged)), info->propertyName());  // unchanged when refused
    }
    frame.pendingFlatArrays.clear();
}

void XMLParserDelegate::parserFoundCharacters(XMLParser&, std::string_view characters) {
    // Appends because text comes in pieces: "a &amp; b" can arrive as three calls.
    elementSimpleInnerText_.append(characters);
}

void XMLParserDelegate::parserValidationErrorOccurred(XMLParser&, const base::Error&) {
    ZKP_LOG_ERROR("VALIDATION ERROR occurred");
}

// Only logs. The parser stops by itself after this call, and parseXML then returns null.
void XMLParserDelegate::parserParseErrorOccurred(XMLParser&, const base::Error& error) {
    ZKP_LOG_ERROR(base::format("PARSING ERROR %ld, Description: %@, Line: %ld, Column: %ld", error.code(),
                               error.userInfo().get(base::kLocalizedDescriptionKey).stringValue(),
                               error.userInfo().get(XMLParser::kLineKey).integerValue(),
                               error.userInfo().get(XMLParser::kColumnKey).integerValue()));
}
