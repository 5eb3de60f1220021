/*
 * Turns an RSS update feed into a list of releases and picks the one to offer. parseAppcast() has
 * libxml2 build a tree from the bytes in memory, and collectItems() walks it and fills an
 * AppcastItem for an item element that carries a version. bestValidUpdate() works on that list
 * alone, where the order matters only between equal versions.
 */
#include "sys/AppcastItem.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "base/Strings.h"
#include "base/Value.h"

namespace sys {

namespace {

base::Error feedError(std::int64_t code, const std::string& message) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(message));
    return base::Error(std::string(kUpdaterErrorDomain), code, std::move(info));
}

std::string_view name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// xmlNodeGetContent returns a copy that the caller must release with xmlFree, hence the deleter; a
// null result becomes an empty string.
std::string text(const xmlNode* node) {
    std::unique_ptr<xmlChar, void (*)(void*)> content(xmlNodeGetContent(node), xmlFree);
    return content ? std::string(base::trimWhiteSpaceAndNewlines(reinterpret_cast<const char*>(content.get()))) : std::string();
}

// Keeps an absent attribute (nullopt) apart from an empty one, which fileURL relies on: only a
// missing url makes an item informational.
std::optional<std::string> attribute(const xmlNode* node, const char* attributeName) {
    std::unique_ptr<xmlChar, void (*)(void*)> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(attributeName)), xmlFree);
    if (!value) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value.get()));
}

// Descends through other elements, such as rss and channel, until it meets an item, and does not
// look for items inside an item.
void collectItems(const xmlNode* node, std::vector<AppcastItem>& items) {
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (name(child) != "item") {
            collectItems(child->children, items);
            continue;
        }
        AppcastItem item;
        for (const xmlNode* field = child->children; field; field = field->next) {
            if (field->type != XML_ELEMENT_NODE) continue;
            const std::string_view field_name = name(field);
            if (field_name == "title") item.title = text(field);
            else if (field_name == "description") item.itemDescription = text(field);
            else if (field_name == "link") item.infoURL = text(field);
            else if (field_name == "releaseNotesLink") item.releaseNotesURL = text(field);
            else if (field_name == "enclosure") {
                // The version comes from the enclosure alone, so an item without one is dropped
                // below.
                item.fileURL = attribute(field, "url");
                item.versionString = attribute(field, "version").value_or("");
                item.displayVersionString = attribute(field, "displayVersion").value_or("");
                item.contentLength = base::Value(attribute(field, "length").value_or("0")).integerValue();
            }
        }
        if (item.displayVersionString.empty()) item.displayVersionString = item.versionString;
        if (!item.versionString.empty()) items.push_back(std::move(item));
    }
}

}  // namespace

std::expected<std::vector<AppcastItem>, base::Error> AppcastItem::parseAppcast(const base::Data& data) {
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(reinterpret_cast<const char*>(data.bytes()), static_cast<int>(data.length()), "appcast.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) return std::unexpected(feedError(1000, "An error occurred while parsing the update feed."));
    std::vector<AppcastItem> items;
    collectItems(xmlDocGetRootElement(doc.get()), items);
    return items;
}

std::optional<AppcastItem> AppcastItem::bestValidUpdate(const std::vector<AppcastItem>& items, std::string_view hostVersion) {
    const AppcastItem* best = nullptr;
    for (const auto& item : items) {
        // Both tests are strict. With host 3.1.9 and items 3.1.10, 3.1.13 and 3.1.9, best moves
        // from the first to the second and the last is passed over; of two equal versions the
        // earlier one stays. Information-only items take part as well.
        if (base::compareNumeric(item.versionString, hostVersion) != std::weak_ordering::greater) continue;
        if (!best || base::compareNumeric(item.versionString, best->versionString) == std::weak_ordering::greater) best = &item;
    }
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace sys
