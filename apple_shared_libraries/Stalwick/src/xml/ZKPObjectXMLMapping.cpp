/*
 * Builds the XML mapping of a class on first use and hands out the shared cached node, with hooks
 * able to replace single steps. getXMLMetaData asks the cache, then allocXMLMetaData, which by
 * default copies the superclass's finished mapping, and then fillXMLMetaData, so building a class
 * first builds its ancestors. One registry holds the hooks and the finished nodes. Hooks have to
 * be registered before the first mapping that uses them is built.
 */
#include "xml/ZKPObjectXMLMapping.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "base/Ascii.h"
#include "base/Class.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/XMLManagedObjectContext.h"
#include "xml/XMLParserDelegate.h"

namespace {

struct MappingRegistry {
    // Held while a mapping is built; recursive because a declaration asks for the mappings of its
    // superclass and child classes.
    std::recursive_mutex buildLock;
    // Guards the two maps; never held while a declaration runs.
    std::shared_mutex mapLock;
    std::unordered_map<std::string, std::shared_ptr<XMLSimpleElementMetaData>> metaData;
    std::unordered_map<std::string, ZKPXMLMappingHooks> hooks;

    static MappingRegistry& get() {
        static MappingRegistry* registry = [] {
            auto* r = new MappingRegistry();  // lives for the process
            r->metaData.reserve(31);
            return r;
        }();
        return *registry;
    }
};

// The nearest hooks of the class's chain that hold the member.
template <class Member>
const Member* inheritedHook(const base::Class& cls, Member ZKPXMLMappingHooks::*member) {
    // The pointer is used after this lock is gone, so that a hook may itself ask for mappings. It
    // stays valid when other classes register, as unordered_map does not move its elements on a
    // rehash.
    auto& r = MappingRegistry::get();
    std::shared_lock lock(r.mapLock);
    for (const base::Class* c = &cls; c; c = c->superclass()) {
        auto it = r.hooks.find(c->name());
        // The search is per member: a class that registered just a fill hook still takes its
        // element name from an ancestor.
        if (it != r.hooks.end() && it->second.*member) return &(it->second.*member);
    }
    return nullptr;
}

std::shared_ptr<XMLSimpleElementMetaData> cachedMetaData(const std::string& name) {
    auto& r = MappingRegistry::get();
    std::shared_lock lock(r.mapLock);
    auto it = r.metaData.find(name);
    return it == r.metaData.end() ? nullptr : it->second;
}

}  // namespace

bool registerXMLMapping(std::string_view className, ZKPXMLMappingHooks hooks) {
    auto& r = MappingRegistry::get();
    std::unique_lock lock(r.mapLock);
    // A second registration under the same name replaces the whole set, so hooks it leaves empty
    // fall back to the superclass's.
    r.hooks[std::string(className)] = std::move(hooks);
    return true;
}

std::string getXMLElementName(const base::Class& cls) {
    if (const auto* hook = inheritedHook(cls, &ZKPXMLMappingHooks::getXMLElementName)) return (*hook)(cls);
    return defaultXMLElementName(cls);
}

std::string defaultXMLElementName(const base::Class& cls) {
    std::string name = cls.name();
    // One prefix at most goes: ZKWInvoice gives "invoice", and a class named just "ZKP" gives an
    // empty name, hence the check below.
    if (name.starts_with("ZKP") || name.starts_with("ZKW")) name.erase(0, 3);
    if (!name.empty()) name[0] = base::toAsciiLower(name[0]);
    return name;
}

std::shared_ptr<XMLSimpleElementMetaData> allocXMLMetaData(const base::Class& cls) {
    if (const auto* hook = inheritedHook(cls, &ZKPXMLMappingHooks::allocXMLMetaData)) return (*hook)(cls);
    const base::Class* super = cls.superclass();
    if (!super || super == &base::Class::root() || super->name() == XMLManagedObjectContext::kManagedObjectClassName)
        return std::make_shared<XMLComplexElementMetaData>(getXMLElementName(cls), &cls);
    auto inherited = getXMLMetaData(*super);
    if (!inherited) return std::make_shared<XMLComplexElementMetaData>(getXMLElementName(cls), &cls);
    return inherited->copyMetaData(getXMLElementName(cls), &cls);
}

void fillXMLMetaData(const base::Class& cls, XMLComplexElementMetaData& node) {
    if (const auto* hook = inheritedHook(cls, &ZKPXMLMappingHooks::fillXMLMetaData)) (*hook)(node);
}

std::shared_ptr<XMLSimpleElementMetaData> getXMLMetaData(const base::Class& cls) {
    if (const auto* hook = inheritedHook(cls, &ZKPXMLMappingHooks::getXMLMetaData)) return (*hook)(cls);
    if (auto hit = cachedMetaData(cls.name())) return hit;
    auto& r = MappingRegistry::get();
    std::lock_guard build(r.buildLock);
    // Another thread may have finished this mapping while this one waited for buildLock, so the
    // cache is asked again.
    if (auto hit = cachedMetaData(cls.name())) return hit;
    auto node = allocXMLMetaData(cls);
    if (!node) return nullptr;
    if (auto* complex = dynamic_cast<XMLComplexElementMetaData*>(node.get())) fillXMLMetaData(cls, *complex);
    // Published after the declaration has run, so other threads do not find a half-filled node. A
    // null node has returned above uncached, and the next call tries again.
    std::unique_lock lock(r.mapLock);
    r.metaData.emplace(cls.name(), node);
    return node;
}

std::shared_ptr<base::Object> parseXMLData(const base::Class& cls, const std::optional<std::string_view>& data) {
    if (!data) return nullptr;
    XMLParserDelegate reader;
    return reader.parseXML(*data, &cls);
}

std::string getXMLString(const std::shared_ptr<base::Object>& object) {
    const base::Class* cls = object ? object->objectClass() : nullptr;
    auto mapping = cls ? getXMLMetaData(*cls) : nullptr;
    return mapping ? mapping->toXML(base::Value(object)) : std::string();
}
