/*
 * Turns a tab-separated text resource into nested lists of objects. The constructor loads and
 * filters the lines; the first fetchEntities call walks them with one cursor, and a nested list is
 * read by a recursive call that moves the same cursor on. An "ent" line stores a coder for its
 * class, and later value lines load their columns into that coder and let the class build an
 * object from it, so the "ent" line has to come first. Lists given an identifier go into one map
 * for the whole load. Special methods are kept by property name and run on request.
 */
#include "db/STWUnitTestDataManager.h"

#include <cerrno>

#include "base/Ascii.h"
#include "base/Class.h"
#include "base/Error.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "db/STWUnitTestDataCoder.h"
#include "db/STWUnitTestDataPremise.h"
#include "utilities/ZKPUtilities.h"

namespace {

[[noreturn]] void fail(const std::string& message) { throw base::InternalInconsistency(message); }

// An empty line counts as blank too, since the search then finds nothing.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

enum class LineKind { Entity, Values, Singleton, Array, End };

// Matches by prefix and without regard to ASCII case, so "Entity" and "ENT" are one kind and a
// word beginning with "v" is a values line. No prefix here begins another, so their order does not
// matter; an empty column, or "en", matches none.
std::optional<LineKind> kindOf(std::string_view firstColumn) {
    const std::string kind = base::asciiLowercased(firstColumn);
    static constexpr std::pair<std::string_view, LineKind> kPrefixes[] = {
        {"ent", LineKind::Entity}, {"v", LineKind::Values}, {"s", LineKind::Singleton},
        {"a", LineKind::Array},    {"end", LineKind::End},
    };
    for (const auto& [prefix, k] : kPrefixes)
        if (kind.starts_with(prefix)) return k;
    return std::nullopt;
}

}  // namespace

STWUnitTestDataManager::STWUnitTestDataManager(std::string_view fileName, NilHandler nilHandler)
    : nilHandler_(std::move(nilHandler)) {
    const std::optional<std::string> path = ZKPUtilities::getResourceFullPath(fileName);
    const std::string shownPath = path ? *path : std::string("(null)");
    auto contents = path ? base::Files::readFile(*path)
                         : std::expected<base::Data, base::Error>(std::unexpected(base::Files::posixError(ENOENT, std::string(fileName))));
    if (!contents)
        fail(base::format("\rUTERROR: Encountered error %@ while reading file at path ‘%@’.", contents.error().description(),
                          shownPath));

    // Any run of line feeds and carriage returns separates lines.
    const std::string_view text = contents->view();
    // For "a\r\nb" the pass between the two break characters yields an empty line, which the blank
    // test drops. After a closing line break start equals the text's size; substr then gives an
    // empty view instead of throwing.
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!isBlank(line) && !line.starts_with("//")) rawLines_.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Counts only the lines kept, so a file of comments and one real line fails here.
    if (rawLines_.size() < 2)
        fail(base::format("\rUTERROR: Error parsing file at path ‘%@’. At least 2 lines were expected but found only %lu.",
                          shownPath, static_cast<unsigned long>(rawLines_.size())));
}

// Goes through make_shared because parsing and the special methods call shared_from_this, which
// throws std::bad_weak_ptr for a manager that no shared_ptr owns.
std::shared_ptr<STWUnitTestDataManager> STWUnitTestDataManager::unitTestDataManagerFromFile(std::string_view fileName,
                                                                                           NilHandler nilHandler) {
    return std::make_shared<STWUnitTestDataManager>(fileName, std::move(nilHandler));
}

const base::Array& STWUnitTestDataManager::fetchEntities() {
    if (!entities_) {
        std::size_t cursor = 0;
        auto top = fetchEntitiesFromLines(cursor, 0, {});
        entities_ = top ? std::move(*top) : base::Array();
    }
    return *entities_;
}

std::optional<base::Array> STWUnitTestDataManager::fetchEntitiesFromLines(std::size_t& cursor, std::int64_t lineNumber,
                                                                          const Stack& previousEntities) {
    // None tells the caller that no line was left, which differs from an empty list: an "a" line
    // directly followed by "end" gives the latter.
    if (cursor >= rawLines_.size()) return std::nullopt;
    // The list being filled is shared with the stack, so code given the stack sees the entities
    // added so far at this level (the last entry) and at the enclosing ones (the entries before
    // it).
    auto level = std::make_shared<base::Array>();
    Stack stack = previousEntities;
    stack.push_back(level);
    // Serves the messages only; which line is read next is decided by the cursor.
    std::int64_t n = lineNumber;
    for (; cursor < rawLines_.size(); ++n) {
        const std::string& line = rawLines_[cursor++];
        const auto fields = base::split(line, '\t');
        const std::vector<std::string> columns(fields.begin(), fields.end());
        const auto kind = kindOf(columns[0]);
        if (!kind)
            fail(base::format("\rUTERROR: Unexpected line type at line %ld, “%@”. Should be 'ent', 'v', 'a', 'end' or 's'.",
                              static_cast<long>(n), line));
        // The entity of a values or singleton line, from the columns after the first `skip`; the line has at
        // least two columns more.
        auto reanimate = [&](std::string_view what, std::size_t skip) {
            stackOfEntities_ = stack;
            // A class name and at least one value have to follow the skipped columns: 3 columns in
            // all for a values line (skip 1), 4 for a singleton line (skip 2).
            if (columns.size() < skip + 2)
                fail(base::format("\rUTERROR: %@ line with less than %ld columns at line %ld, “%@”", what,
                                  static_cast<long>(skip + 2), static_cast<long>(n), line));
            return reanimateEntityFromElements({columns.begin() + static_cast<std::ptrdiff_t>(skip), columns.end()},
                                               stack, n);
        };
        switch (*kind) {
            case LineKind::Entity: {
                if (columns.size() < 3)
                    fail(base::format("\rUTERROR: Line with less than 3 columns at line %ld, “%@”", static_cast<long>(n), line));
                const base::Class* cls = base::Class::named(columns[1]);
                if (!cls)
                    fail(base::format("\rUTERROR: Class ‘%@’ specified on line %ld was not a recognized class.", columns[1],
                                      static_cast<long>(n)));
                const std::vector<std::string> headers(columns.begin() + 2, columns.end());
                for (const auto& header : headers) {
                    // Such columns name no property and go unchecked, but they stay in headers, so
                    // the positions still line up with those of the value rows.
                    if (header.empty() || header.starts_with("//")) continue;
                    // The name ends at the first "." or "*": "customer.name" is checked as
                    // "customer". A header with neither is taken whole, as npos makes substr run
                    // to the end.
                    const std::string name = header.substr(0, header.find_first_of(".*"));
                    if (!cls->property(name))
                        fail(base::format("\rUTERROR: Unknown property ‘%@’ (‘%@’) for class ‘%@’", name, header, cls->name()));
                }
                // A second "ent" line for the same class replaces the coder, and with it the
                // column layout, for the lines after it.
                entityCoders_[columns[1]] =
                    STWUnitTestDataCoder::unitTestDataCoderForClass(cls, headers, shared_from_this());
                break;
            }
            case LineKind::Values: {
                level->emplace_back(reanimate("Values", 1));
                break;
            }
            case LineKind::Singleton: {
                base::Array single{base::Value(reanimate("Singleton", 2))};
                // The level gets its copy first, because the registration below moves the list
                // away.
                level->emplace_back(single);
                if (!columns[1].empty()) registerArray(columns[1], std::move(single));
                break;
            }
            case LineKind::Array: {
                stackOfEntities_ = stack;
                auto nested = fetchEntitiesFromLines(cursor, n + 1, stack);
                // Comes about only when the "a" line is the last one kept. A nested list that runs
                // to the end of the file without its "end" is accepted.
                if (!nested) fail(base::format("\rUTERROR: Failed to create array entity for line %ld.", static_cast<long>(n + 1)));
                level->emplace_back(*nested);
                // Registered after its lines were read, so a line inside the list cannot yet look
                // it up by this identifier.
                if (columns.size() > 2 && !columns[2].empty()) registerArray(columns[2], std::move(*nested));
                break;
            }
            // In a nested list this returns to the "a" case of the calling level, with the cursor
            // already past the "end".
            case LineKind::End: return std::move(*level);
        }
    }
    return std::move(*level);
}

std::shared_ptr<base::Object> STWUnitTestDataManager::reanimateEntityFromElements(const std::vector<std::string>& elements,
                                                                                  const Stack& stackOfEntities,
                                                                                  std::int64_t lineNumber) {
    const std::string& name = elements.at(0);
    const base::Class* cls = base::Class::named(name);
    if (!cls)
        fail(base::format("\rUTERROR: Class ‘%@’ specified on line %ld was not a recognized class.", name,
                          static_cast<long>(lineNumber)));
    auto found = entityCoders_.find(name);
    if (found == entityCoders_.end())
        fail(base::format("\rUTERROR: Entity Specification for class ‘%@’ not found for line %ld.", name,
                          static_cast<long>(lineNumber)));
    // One coder serves the rows of a class in turn, so the values of this row have to be set
    // before makeWithCoder reads them. The class name in front is left out.
    STWUnitTestDataCoder& coder = *found->second;
    const auto nilNames = coder.setEntityData({elements.begin() + 1, elements.end()}, stackOfEntities);
    auto entity = cls->makeWithCoder(coder);
    if (!entity) fail(base::format("\rUTERROR: Failed to create entity for line %ld.", static_cast<long>(lineNumber)));
    // Runs on the finished entity, before the caller adds it to its list.
    if (nilHandler_ && nilNames && !nilNames->empty()) nilHandler_(entity, *nilNames);
    return entity;
}

void STWUnitTestDataManager::addSpecialMethod(STWUnitTestSpecialMethod::Method method, std::weak_ptr<void> handler,
                                              const std::string& propertyName) {
    // Until the first registration there is no map, which hasSpecialMethodForPropertyName reads as
    // "no handler".
    if (!specialMethods_) specialMethods_.emplace();
    (*specialMethods_)[propertyName] = std::make_shared<STWUnitTestSpecialMethod>(std::move(handler), std::move(method));
}

bool STWUnitTestDataManager::hasSpecialMethodForPropertyName(std::string_view name) const {
    return specialMethods_ && specialMethods_->find(name) != specialMethods_->end();
}

// An unregistered name raises, so callers ask hasSpecialMethodForPropertyName first. A registered
// handler object that has since been destroyed does not raise: invoke then answers a null value.
base::Value STWUnitTestDataManager::handleSpecialMethodForPropertyName(std::string_view name, const base::Value& value,
                                                                       const base::Dictionary& entityValues) {
    if (!hasSpecialMethodForPropertyName(name))
        fail(base::format("\rUTERROR: Handler for special method '%@' not found.", name));
    const auto premise = STWUnitTestDataPremise::premiseWithManager(shared_from_this(), entityValues);
    return specialMethods_->find(name)->second->invoke(value, *premise);
}

// Lists appear as parsing passes them, so a lookup during the load finds only those completed
// earlier in the file.
std::optional<base::Array> STWUnitTestDataManager::arrayForIdentifier(std::string_view identifier) const {
    auto it = arrays_.find(identifier);
    if (it == arrays_.end()) return std::nullopt;
    return it->second;
}

void STWUnitTestDataManager::registerArray(const std::string& identifier, base::Array list) {
    // Identifiers are unique over the whole file, whatever the nesting. Without this test emplace
    // would silently keep the first list.
    if (arrays_.contains(identifier))
        fail(base::format("\rUTERROR: An array with the identifier ‘%@’ has already been registered.", identifier));
    arrays_.emplace(identifier, std::move(list));
}
