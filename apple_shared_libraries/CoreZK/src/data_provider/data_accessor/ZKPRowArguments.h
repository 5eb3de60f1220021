#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "base/Value.h"

// The arguments of one row's statement. A value found in an entity is bound where it is (the entity
// outlives the statement); a value made for the row is kept here. A null address binds NULL.
class ZKPRowArguments {
public:
    explicit ZKPRowArguments(std::size_t count) {
        addresses_.reserve(count);
        made_.reserve(count);
    }

    void add(const base::Value* found) {
        addresses_.push_back(found);
        amountsExact_ = false;
    }
    void add(base::Value made) {
        amountsExact_ = false;
        made_.emplace_back(addresses_.size(), std::move(made));
        addresses_.push_back(nullptr);  // set by addresses()
    }
    // The argument at `i` becomes a value made for the row.
    void replace(std::size_t i, base::Value made) {
        amountsExact_ = false;
        made_.emplace_back(i, std::move(made));
    }

    std::size_t size() const { return addresses_.size(); }
    const base::Value& operator[](std::size_t i) const {
        for (auto m = made_.rbegin(); m != made_.rend(); ++m)
            if (m->first == i) return m->second;
        return addresses_[i] ? *addresses_[i] : base::Value::null();
    }
    // The addresses to bind, valid until the row changes.
    std::span<const base::Value* const> addresses() {
        for (const auto& [i, value] : made_) addresses_[i] = &value;
        return addresses_;
    }

    // Whether the amounts were made exact (ZKPDataAccessor::exactAmounts) since a value was last added or
    // replaced.
    bool amountsExact() const { return amountsExact_; }
    void setAmountsExact() { amountsExact_ = true; }

private:
    std::vector<const base::Value*> addresses_;
    std::vector<std::pair<std::size_t, base::Value>> made_;  // by position; a later one replaces an earlier
    bool amountsExact_ = false;
};
