/*
 * Describes how one kind of entity is fetched and builds the query for it. The client class name
 * leads to a runtime class, which supplies the entity name and, by default, the key under which
 * ZKPDataAccessor tracks fetches. That fetch state in turn decides which filter goes into the
 * WHERE clause. Expanding and evaluating criteria is left to ZKPCriteriaFunctions.
 */
#include "data_transfer/ZKPEntityFetchRule.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPEntityBase.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEntityFetchRule::runtimeClass = base::ClassBuilder<ZKPEntityFetchRule>::lazy(
    "ZKPEntityFetchRule", [](base::ClassBuilder<ZKPEntityFetchRule>& c) {
        c.property("firstTimeUseOnly", &ZKPEntityFetchRule::firstTimeUseOnly_)
            .property("isPaged", &ZKPEntityFetchRule::isPaged_)
            .property("pageSize", &ZKPEntityFetchRule::pageSize_)
            .property("name", &ZKPEntityFetchRule::name_)
            .property("domain", &ZKPEntityFetchRule::domain_)
            .property("clientClassName", &ZKPEntityFetchRule::clientClassName_)
            .property("firstTimeFilter", &ZKPEntityFetchRule::firstTimeFilter_)
            .property("filter", &ZKPEntityFetchRule::filter_)
            .property("fields", &ZKPEntityFetchRule::fields_)
            .property("lastUpdateTimestampKey", &ZKPEntityFetchRule::lastUpdateTimestampKey_)
            .property("entityCategory", &ZKPEntityFetchRule::entityCategory_)
            .property("enablingAppSetting", &ZKPEntityFetchRule::enablingAppSetting_)
            .protocol("Copying");
    });

namespace {

// Registered during static initialization through the constant's initializer. In the XML, "fields"
// is a child element, whereas the other names listed are attributes of the rule.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPEntityFetchRule", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttributes({"name", "domain", "clientClassName", "entityCategory", "pageSize", "filter",
                            "firstTimeFilter", "lastUpdateTimestampKey", "isPaged", "enablingAppSetting"});
        node.addSimpleChildElement("fields");
    }});

// Shared by expandCriteria and evaluateExpression, so that both treat criteria the same way.
constexpr ZKPCriteriaFunctions::Style kStyle{.shiftDates = true, .reportWholeCriteria = false};

}  // namespace

// An explicit key wins; otherwise the entity type of the client class serves as the key. None is
// returned when there is neither a key nor a class that can be found.
std::optional<std::string> ZKPEntityFetchRule::lastUpdateTimestampKey() const {
    if (lastUpdateTimestampKey_) return lastUpdateTimestampKey_;
    const base::Class* cls = entityClass();
    if (!cls) return std::nullopt;
    return ZKPEntityBase::entityType(*cls);
}

// Looked up on each call, so a changed clientClassName_ takes effect at once. Null when the rule
// names no class; the callers here test for that.
const base::Class* ZKPEntityFetchRule::entityClass() const {
    return clientClassName_ ? base::Class::named(*clientClassName_) : nullptr;
}

std::optional<std::string> ZKPEntityFetchRule::entityName() const {
    const base::Class* cls = entityClass();
    if (!cls) return std::nullopt;
    return ZKPEntityBase::v3EntityType(*cls);
}

// Uses the same key as getLastUpdateTimestamp, so both answer for the same record. Rules that
// resolve to the same key therefore share their fetch state.
bool ZKPEntityFetchRule::hasEntityBeenFetched() const {
    return ZKPDataAccessor::hasDataBeenFetched(lastUpdateTimestampKey());
}

base::Date ZKPEntityFetchRule::getLastUpdateTimestamp() const {
    return ZKPDataAccessor::getLastUpdateTimeForData(lastUpdateTimestampKey());
}

// The comparison includes the timestamp itself, so an entity changed at exactly that moment is
// selected again rather than lost.
std::string ZKPEntityFetchRule::getLastUpdatedTimeCriteria() const {
    return base::format("MetaData.LastUpdatedTime >= '%@'",
                        rfc3339ZuluDateStringWithMilliseconds(getLastUpdateTimestamp()));
}

// Without fields_ the query selects "*". With fields "Id, Name" and no filter, the text is "SELECT
// Id,Name FROM " followed by the entity name and a trailing space, since the empty clause still
// has its place in the format.
std::string ZKPEntityFetchRule::queryStringWithOperand(const base::Value& operand) const {
    std::string fields = "*";
    if (fields_) {
        fields.clear();
        // The comma is added before each name but the first, which is recognised by the text still
        // being empty.
        for (const auto& name : getListFromNames(*fields_)) fields += (fields.empty() ? "" : ",") + name;
    }
    return base::format("SELECT %@ FROM %@ %@", fields, entityName(), getWhereClauseWithOperand(operand));
}

std::string ZKPEntityFetchRule::getWhereClauseWithOperand(const base::Value& operand) const {
    // The first-time filter applies until the entity has been fetched; afterwards, or when there
    // is no such filter, filter_ is used. The fetch state is not asked for if firstTimeFilter_ is
    // none.
    const OptionalString& condition =
        firstTimeFilter_ && !hasEntityBeenFetched() ? firstTimeFilter_ : filter_;
    const std::string expanded = expandCriteria(condition).value_or("");
    // The operand goes in after the expansion, so its own text is not run through expandCriteria.
    const std::string result = ZKPCriteriaFunctions::substituteOperand(expanded, operand);
    // The keyword is added only if a condition remains, since a bare "WHERE" would not be a valid
    // query.
    return result.empty() ? std::string() : "WHERE " + result;
}

std::optional<std::string> ZKPEntityFetchRule::expandCriteria(const OptionalString& text) {
    return ZKPCriteriaFunctions::expandCriteria(text, kStyle);
}

base::Value ZKPEntityFetchRule::evaluateExpression(std::string_view expression) {
    return ZKPCriteriaFunctions::evaluateExpression(expression, kStyle);
}

std::string ZKPEntityFetchRule::getValueDescription(const base::Value& value) {
    return ZKPCriteriaFunctions::getValueDescription(value, true);
}

// All whitespace goes before the split, inside names as well as around commas: "Id, Display Name"
// gives "Id" and "DisplayName".
std::vector<std::string> ZKPEntityFetchRule::getListFromNames(std::string_view text) {
    std::vector<std::string> names;
    const std::string compact = stringByRemovingWhitespaceCharacters(text);
    for (auto piece : base::split(compact, ',')) names.emplace_back(piece);
    return names;
}

std::shared_ptr<base::Object> ZKPEntityFetchRule::copy() const {
    auto made = std::make_shared<ZKPEntityFetchRule>();
    made->name_ = name_;
    made->domain_ = domain_;
    // Takes the getter's result, not the member, so a key derived from the class becomes an
    // explicit one in the copy. Changing the copy's class later no longer changes its key, unless
    // the key was none.
    made->lastUpdateTimestampKey_ = lastUpdateTimestampKey();
    made->entityCategory_ = entityCategory_;
    made->clientClassName_ = clientClassName_;
    made->fields_ = fields_;
    made->firstTimeFilter_ = firstTimeFilter_;
    made->filter_ = filter_;
    made->isPaged_ = isPaged_;
    made->pageSize_ = pageSize_;
    made->enablingAppSetting_ = enablingAppSetting_;
    return made;
}

// Prints the resolved key and entity name next to the stored fields, so the text shows what the
// rule would use now. The arguments must follow the order of the marks, with %d for the paging
// flag and the page size.
std::string ZKPEntityFetchRule::description() const {
    return base::format(
        "<#ZKPEntityFetchRule name=%@; domain=%@; lastUpdateTimestampKey=%@; entityName=%@; isPaged=%d; "
        "pageSize=%d; "
        "clientClassName=%@; filter=%@; firstTimeFilter=%@; enablingAppSetting=%@; fields=%@>",
        name_, domain_, lastUpdateTimestampKey(), entityName(), static_cast<int>(isPaged_), pageSize_,
        clientClassName_, filter_, firstTimeFilter_, enablingAppSetting_, fields_);
}
