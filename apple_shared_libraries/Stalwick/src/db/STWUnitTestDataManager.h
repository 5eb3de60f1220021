#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "db/STWUnitTestSpecialMethod.h"

class STWUnitTestDataCoder;
class STWUnitTestDataPremise;

// Builds a graph of entities from a tab-separated fixture file of the bundle's resources. Lines:
//   ent <class> <header>...      which properties the value rows of the class give, in column order
//   v   <class> <value>...       one entity, built through the class's keyed-decoding initialiser
//   s   <id> <class> <value>...  one entity in a list of one, registered under the identifier
//   a   <unused> <id>            a nested list of the lines up to its "end", registered under the identifier
//   end                          closes the nested list; at the top level it ends the file
// Empty and blank lines and lines beginning with "//" are dropped. Every failure raises
// base::InternalInconsistency with a message beginning "\rUTERROR: " (or the decoder's own message).
// One thread at a time.
class STWUnitTestDataManager : public base::Object, public std::enable_shared_from_this<STWUnitTestDataManager> {
public:
    using Stack = std::vector<std::shared_ptr<base::Array>>;
    // Called with an entity and the names of its properties that were "-nil-".
    using NilHandler = std::function<void(const std::shared_ptr<base::Object>& entity, const std::vector<std::string>& names)>;

    // Reads the file (a resource name with its extension) and keeps its lines; parsing waits for
    // fetchEntities.
    STWUnitTestDataManager(std::string_view fileName, NilHandler nilHandler);
    static std::shared_ptr<STWUnitTestDataManager> unitTestDataManagerFromFile(std::string_view fileName,
                                                                               NilHandler nilHandler = {});

    // The top level: entities of its "v" lines, one-element lists of its "s" lines and nested lists of its
    // "a" lines, in file order. Parsed by the first call.
    const base::Array& fetchEntities();
    // Reads lines up to an "end" line or the end; none when no line is left at the start.
    std::optional<base::Array> fetchEntitiesFromLines(std::size_t& cursor, std::int64_t lineNumber,
                                                      const Stack& previousEntities);
    // elements: the class name, then the values.
    std::shared_ptr<base::Object> reanimateEntityFromElements(const std::vector<std::string>& elements,
                                                              const Stack& stackOfEntities, std::int64_t lineNumber);

    // Registers (or replaces) a handler's operation that rewrites the values of a property name.
    template <class H>
    void addSpecialMethod(base::Value (H::*method)(const base::Value& value, const STWUnitTestDataPremise& premise),
                          const std::shared_ptr<H>& handler, const std::string& propertyName) {
        addSpecialMethod(
            [method](void* target, const base::Value& value, const STWUnitTestDataPremise& premise) {
                return (static_cast<H*>(target)->*method)(value, premise);
            },
            std::weak_ptr<void>(handler), propertyName);
    }
    void addSpecialMethod(STWUnitTestSpecialMethod::Method method, std::weak_ptr<void> handler,
                          const std::string& propertyName);
    bool hasSpecialMethodForPropertyName(std::string_view name) const;
    base::Value handleSpecialMethodForPropertyName(std::string_view name, const base::Value& value,
                                                   const base::Dictionary& entityValues);

    // The list registered under the identifier; none when there is none.
    std::optional<base::Array> arrayForIdentifier(std::string_view identifier) const;

    const std::vector<std::string>& rawLines() const { return rawLines_; }

    std::string className() const override { return "STWUnitTestDataManager"; }

private:
    void registerArray(const std::string& identifier, base::Array list);

    Stack stackOfEntities_;
    std::optional<base::Array> entities_;
    std::vector<std::string> rawLines_;
    std::map<std::string, std::shared_ptr<STWUnitTestDataCoder>, std::less<>> entityCoders_;
    std::optional<std::map<std::string, std::shared_ptr<STWUnitTestSpecialMethod>, std::less<>>> specialMethods_;
    std::map<std::string, base::Array, std::less<>> arrays_;
    NilHandler nilHandler_;
};
