/*
 * Supplies a distinct entity class for each name in a table, so tests can create an entity from
 * its V3 type name. The classes are registered once during static initialisation; entity() then
 * maps the name to its class through an index sequence.
 */
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPEntityBase.h"

namespace v3test {

// One entity class per V3 entity type the error tables name, and one they do not ("Account").
inline constexpr std::array<std::string_view, 15> kEntityTypes = {
    "Invoice", "SalesReceipt", "Estimate",  "Payment", "Purchase",    "Vendor",      "Customer", "Attachable",
    "Item",    "Department",   "Class",     "Note",    "Preferences", "CompanyInfo", "Account"};

// The index makes each instantiation a class of its own: Entity<0> stands for Invoice and
// Entity<14> for Account. A further type needs the array's size raised as well.
template <std::size_t N>
class Entity : public ZKPEntityBase {};

// The first fold builds all the classes before the second one maps their names to V3 types.
template <std::size_t... N>
bool registerEntities(std::index_sequence<N...>) {
    (base::ClassBuilder<Entity<N>, ZKPEntityBase>("ZKPV3TestEntity" + std::string(kEntityTypes[N])), ...);
    (ZKPEntityBase::registerEntityClassNames("ZKPV3TestEntity" + std::string(kEntityTypes[N]),
                                             {.entityType = std::nullopt, .v3EntityType = std::string(kEntityTypes[N])}),
     ...);
    return true;
}

// Being inline, the variable exists once in the program, so including this header in several
// sources doesn't register the classes twice.
inline const bool kRegistered = registerEntities(std::make_index_sequence<kEntityTypes.size()>());

// Turns a runtime name into a compile-time index by comparing it with every entry. The names are
// distinct, so at most one matches; an unknown name leaves the pointer null.
template <std::size_t... N>
std::shared_ptr<ZKPEntityBase> make(std::string_view type, std::index_sequence<N...>) {
    std::shared_ptr<ZKPEntityBase> made;
    ((type == kEntityTypes[N] ? (void)(made = std::make_shared<Entity<N>>()) : (void)0), ...);
    return made;
}

// A new entity of the V3 type; none for no type.
inline std::shared_ptr<ZKPEntityBase> entity(std::optional<std::string_view> type,
                                             std::optional<std::string> id = std::nullopt) {
    (void)kRegistered;
    // No type is a valid request for no entity, whereas an unknown name throws, so a typing error
    // can't pass for a missing entity.
    if (!type) return nullptr;
    auto made = make(*type, std::make_index_sequence<kEntityTypes.size()>());
    if (!made) throw std::invalid_argument("no test entity of type " + std::string(*type));
    made->setInternalId(std::move(id));
    return made;
}

}  // namespace v3test
