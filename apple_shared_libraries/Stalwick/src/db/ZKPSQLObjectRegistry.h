#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "db/ZKPAdvancedReportHierarchyElement.h"

// The objects that SQL functions read, named by 64-bit handles that the calling code binds as statement
// parameters ("ZKP_get_root_parent(accountRef, ?)"). Handles start at 1 and are never reused; 0 names
// nothing. A registration keeps its object alive until it is destroyed; a statement that is running
// keeps the object it looked up until it finishes. Safe from any thread.
class ZKPSQLObjectRegistry {
public:
    using IdSet = std::unordered_set<std::string>;

    // Registers the object for the life of the registration.
    class Registration {
    public:
        Registration() = default;
        explicit Registration(std::shared_ptr<const ZKPHierarchy> hierarchy);
        explicit Registration(std::shared_ptr<const IdSet> ids);
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        std::int64_t handle() const { return handle_; }

    private:
        std::int64_t handle_ = 0;
    };

    // Null for a handle that names no live object of that kind.
    static std::shared_ptr<const ZKPHierarchy> hierarchy(std::int64_t handle);
    static std::shared_ptr<const IdSet> idSet(std::int64_t handle);
};
