/*
 * Stands in for the cached accessors of accounts, classes, departments and items with plain
 * vectors that tests fill through add(). One template serves the three hierarchy lists and picks
 * the type-specific setters at compile time, while items have a smaller fake of their own.
 * install() sets a new fake as the shared accessor and returns it, so a test can go on adding
 * entries to it. Lookups of a single entry scan in the order of adding, so the first match wins.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPItem.h"

namespace accountingtest {

// A cached hierarchy list held in memory: reads answer the entries added (accounts only when active and
// not deleted) and count themselves.
template <class DA, class T>
class FakeHierarchyDA : public DA {
public:
    using OptionalString = std::optional<std::string>;

    std::shared_ptr<T> entryById(const OptionalString& id) const override {
        // Counted before the search, so a miss counts too.
        ++reads;
        // An account that fails readable() is passed over and the search goes on, so a later entry
        // with the same id can still be found.
        for (const auto& entry : entries)
            if (entry->internalId() == id && readable(*entry)) return freshReads ? fresh(*entry) : entry;
        return nullptr;
    }
    // Neither counted nor filtered by readable(): an inactive account is still listed under its
    // parent. The stored objects are returned even when freshReads is set.
    std::vector<std::shared_ptr<T>> subEntriesOf(const std::string& parentId) const override {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& entry : entries)
            if (entry->parentId() == parentId) found.push_back(entry);
        return found;
    }
    std::shared_ptr<T> entryNamed(std::string_view name) const override {
        for (const auto& entry : entries)
            if (entry->name() && *entry->name() == name) return entry;
        return nullptr;
    }

    // The parent id also decides the sub-entry flag: add("2", "Fuel", "1") is flagged as a
    // sub-entry of "1", and add("2", "Fuel") is not. The parent is not looked up, so it may be
    // added later. The returned pointer is the stored entry, so changes made through it show in
    // later reads.
    std::shared_ptr<T> add(std::string id, std::string name, OptionalString parentId = std::nullopt) {
        auto entry = std::make_shared<T>();
        entry->setInternalId(std::move(id));
        entry->setName(std::move(name));
        entry->setParentId(parentId);
        // A plain if would not compile, as each T would then need all three setters; if constexpr
        // discards the branches of the other types.
        if constexpr (std::is_same_v<T, ZKPAccount>) entry->setSubAccount(parentId.has_value());
        if constexpr (std::is_same_v<T, ZKPClass>) entry->setIsSubClass(parentId.has_value());
        if constexpr (std::is_same_v<T, ZKPDepartment>) entry->setIsSubDepartment(parentId.has_value());
        entries.push_back(entry);
        return entry;
    }

    // Installs a new fake as the shared accessor for the scope.
    static std::shared_ptr<FakeHierarchyDA> install() {
        auto fake = std::make_shared<FakeHierarchyDA>();
        DA::setAccessor(fake);
        return fake;
    }

    std::vector<std::shared_ptr<T>> entries;
    mutable int reads = 0;
    // Each read makes a new object of the stored values, as a cache read from its database does.
    bool freshReads = false;

private:
    // Carries over only the id, name, parent id and sub-entry flag. A test that sets another field
    // and reads with freshReads will not find it in the result unless it is copied here as well.
    static std::shared_ptr<T> fresh(const T& entry) {
        auto made = std::make_shared<T>();
        made->setInternalId(entry.internalId());
        made->setName(entry.name());
        made->setParentId(entry.parentId());
        if constexpr (std::is_same_v<T, ZKPAccount>) made->setSubAccount(entry.isSubAccount());
        if constexpr (std::is_same_v<T, ZKPClass>) made->setIsSubClass(entry.isSubClass());
        if constexpr (std::is_same_v<T, ZKPDepartment>) made->setIsSubDepartment(entry.isSubDepartment());
        return made;
    }

    static bool readable(const T& entry) {
        if constexpr (std::is_same_v<T, ZKPAccount>) return entry.isActive() && !entry.isDeleted();
        return true;
    }
};

using FakeAccountDA = FakeHierarchyDA<ZKPAccountDA, ZKPAccount>;
using FakeClassDA = FakeHierarchyDA<ZKPClassDA, ZKPClass>;
using FakeDepartmentDA = FakeHierarchyDA<ZKPDepartmentDA, ZKPDepartment>;

// The cached items held in memory; none has a stored income account.
class FakeItemDA : public ZKPItemDA {
public:
    std::shared_ptr<ZKPItem> getItemById(const OptionalString& id) const override {
        for (const auto& item : items)
            if (item->internalId() == id) return item;
        return nullptr;
    }
    OptionalString incomeAccountIdForItemId(const OptionalString&) const override { return std::nullopt; }

    std::shared_ptr<ZKPItem> add(std::string id, std::string name, OptionalString parentRef = std::nullopt) {
        auto item = ZKPItem::itemWithTypeWithParentRef(std::string("Service"), parentRef);
        item->setInternalId(std::move(id));
        item->setName(std::move(name));
        items.push_back(item);
        return item;
    }

    static std::shared_ptr<FakeItemDA> install() {
        auto fake = std::make_shared<FakeItemDA>();
        ZKPItemDA::setAccessor(fake);
        return fake;
    }

    std::vector<std::shared_ptr<ZKPItem>> items;
};

}  // namespace accountingtest
