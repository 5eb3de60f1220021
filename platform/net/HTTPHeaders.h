#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace net {

// Header fields: names looked up without regard to case, insertion order kept for sending. A name may
// occur more than once (a response's Set-Cookie lines); value() joins the occurrences with ", ".
class HTTPHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Field> fields);

    std::optional<std::string> value(std::string_view name) const;
    std::vector<std::string> values(std::string_view name) const;
    bool contains(std::string_view name) const;
    // Replaces every occurrence (the first keeps its position) or appends.
    void set(std::string_view name, std::string value);
    // Joins with ", " onto an existing field, else appends.
    void add(std::string_view name, std::string value);
    // Appends a separate occurrence (used while reading a response).
    void append(std::string name, std::string value);
    bool remove(std::string_view name);
    void reserve(std::size_t count) { fields_.reserve(count); }

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }
    // One entry per distinct name (first spelling), values joined, in order.
    base::Dictionary dictionary() const;
    static HTTPHeaders fromDictionary(const base::Dictionary& dictionary);

    static bool equalNames(std::string_view a, std::string_view b);

    bool operator==(const HTTPHeaders& other) const { return fields_ == other.fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace net
