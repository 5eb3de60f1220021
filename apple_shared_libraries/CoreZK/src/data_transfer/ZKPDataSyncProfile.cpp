/*
 * Loads a sync profile from an XML resource of the main bundle and finds fetch rules in it.
 * Loading relies on the class registration and the XML mapping below, which use the same two list
 * names. Lookups then walk the refresh rules and the ad hoc rules; selecting by predicate hands
 * out the shared rules themselves, while a lookup by name hands out a copy.
 */
#include "data_transfer/ZKPDataSyncProfile.h"

#include "base/Bundle.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "base/Value.h"
#include "data_transfer/ZKPEntityFetchRule.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDataSyncProfile::runtimeClass = base::ClassBuilder<ZKPDataSyncProfile>::lazy(
    "ZKPDataSyncProfile", [](base::ClassBuilder<ZKPDataSyncProfile>& c) {
        c.property("dataRefreshRules", &ZKPDataSyncProfile::dataRefreshRules_)
            .property("adHocFetchRules", &ZKPDataSyncProfile::adHocFetchRules_);
    });

namespace {

// The constant exists for its initializer, which registers the mapping as a side effect. Both
// arrays are declared to hold ZKPEntityFetchRule elements.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPDataSyncProfile", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addArrayWithName("dataRefreshRules", {&ZKPEntityFetchRule::runtimeClass});
                           node.addArrayWithName("adHocFetchRules", {&ZKPEntityFetchRule::runtimeClass});
                       }});

// Decodes UTF-8 into whole code points, so that "?" in a pattern stands for one character and not
// for one byte: "é" takes two bytes but counts once.
std::u32string codePoints(std::string_view text) {
    std::u32string points;
    for (std::size_t at = 0; at < text.size();) {
        const auto point = base::decodeUtf8(text, at);
        points.push_back(point.value);
        at += point.size;
    }
    return points;
}

// A "like[c]" match: case-insensitive, "*" any run of characters, "?" one character.
bool isLike(std::string_view text, std::string_view pattern) {
    const std::u32string t = codePoints(base::foldCase(text));
    const std::u32string p = codePoints(base::foldCase(pattern));
    std::size_t ti = 0, pi = 0;
    std::optional<std::size_t> star;
    std::size_t resume = 0;
    // Greedy match that remembers the latest "*" and the text position where its run ends. Text
    // "abcbd" with pattern "a*bd": "b" fits at index 1, "c" then fails against "d", so the run
    // grows until "b" is tried again at index 3, and "bd" completes the match.
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == U'?' || (p[pi] != U'*' && p[pi] == t[ti]))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            resume = ti;
        } else if (star) {
            // Lets the "*" take one more character and retries the pattern just after it. Earlier
            // stars need no second try, because the latest one can absorb the difference.
            pi = *star + 1;
            ti = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    // Stars left at the end match an empty run; other pattern characters left over mean no match.
    return pi == p.size();
}

// The rule's name is the text and the caller's name is the pattern, so wildcards work in the name
// asked for, not in the rule. Null and unnamed rules are passed over.
std::shared_ptr<ZKPEntityFetchRule> firstNamed(const ZKPDataSyncProfile::Rules& rules,
                                               std::string_view name) {
    for (const auto& rule : rules) {
        if (rule && rule->name() && isLike(*rule->name(), name)) return rule;
    }
    return nullptr;
}

base::Value listValue(const ZKPDataSyncProfile::Rules& rules) {
    base::Array items;
    for (const auto& rule : rules) items.push_back(base::Value(std::static_pointer_cast<base::Object>(rule)));
    return base::Value(std::move(items));
}

}  // namespace

std::shared_ptr<ZKPDataSyncProfile> ZKPDataSyncProfile::loadSyncProfile(std::string_view resourceName) {
    // pathForResource keeps the name inside the bundle's folder.
    const auto path = base::Bundle::main()->pathForResource(resourceName, "");
    if (!path) return nullptr;
    auto data = base::Files::readFile(*path);
    if (!data || data->view().empty()) return nullptr;
    // The cast gives null if the parser returns nothing or an object of another class, so a bad
    // resource ends like an absent one.
    return std::dynamic_pointer_cast<ZKPDataSyncProfile>(parseXMLData(runtimeClass, data->view()));
}

ZKPDataSyncProfile::Rules ZKPDataSyncProfile::getRefreshRules() const {
    return getRefreshRulesUsingPredicate(
        [](const ZKPEntityFetchRule& rule) { return rule.clientClassName().has_value(); });
}

ZKPDataSyncProfile::Rules ZKPDataSyncProfile::getRefreshRulesUsingPredicate(
    const Predicate& predicate) const {
    Rules matching;
    for (const auto& rule : dataRefreshRules_) {
        // An empty predicate selects nothing; calling it would throw std::bad_function_call.
        if (rule && predicate && predicate(*rule)) matching.push_back(rule);
    }
    return matching;
}

std::shared_ptr<ZKPEntityFetchRule> ZKPDataSyncProfile::getRuleWithName(
    std::string_view name, const base::Class* clientClass) const {
    auto found = firstNamed(dataRefreshRules_, name);
    if (!found) found = firstNamed(adHocFetchRules_, name);
    if (!found) return nullptr;
    // The stored rule is shared, so the class name is set on a copy. copy() settles the timestamp
    // key first: a key taken from the rule's own class stays as it is when clientClass replaces
    // that class.
    auto copy = std::static_pointer_cast<ZKPEntityFetchRule>(found->copy());
    if (clientClass) copy->setClientClassName(clientClass->name());
    return copy;
}

std::string ZKPDataSyncProfile::description() const {
    const base::Value refresh = listValue(dataRefreshRules_);
    const base::Value adHoc = listValue(adHocFetchRules_);
    return base::format("<#ZKPDataSyncProfile dataRefreshRules=%@; adHocFetchRules=%@>", refresh, adHoc);
}
