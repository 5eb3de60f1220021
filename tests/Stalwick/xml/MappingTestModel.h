#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"

// Mapped classes shared by the mapping, reader and error tests.
namespace maptest {

// <mapPhone  kind="cell">555</mapPhone>: attribute and value child.
class MapPhone : public base::Object {
public:
    std::optional<std::string> number;
    std::optional<std::string> kind;
};

// <mapFax><Number>..</Number></mapFax>
class MapFax : public base::Object {
public:
    std::optional<std::string> number;
};

class MapNote : public base::Object {
public:
    std::optional<std::string> text;
};

class MapAddress : public base::Object {
public:
    std::optional<std::string> city;
    std::optional<std::string> zip;
};

class ZKPMapCustomer : public base::Object {
public:
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> memo;
    bool active = false;
    std::int32_t count = 0;
    double balance = 0;
    float ratio = 0;
    std::optional<base::Date> created;
    std::optional<base::Decimal> amount;
    std::int64_t version = 0;
    std::shared_ptr<MapAddress> address;
    std::vector<std::shared_ptr<base::Object>> phones;
    std::vector<std::shared_ptr<base::Object>> notes;
};

// Inherits the customer's mapping, drops the "Id" attribute and adds "Code".
class ZKWMapVendor : public ZKPMapCustomer {
public:
    std::optional<std::string> code;
};

// "First" is declared before the order starts and so is not written.
class MapOrdered : public base::Object {
public:
    std::optional<std::string> first;
    std::optional<std::string> a;
    std::optional<std::string> b;
};

// Declarations that repeat a name: the first attribute and the last child stay.
class MapRepeats : public base::Object {
public:
    std::optional<std::string> one;
    std::optional<std::string> two;
};

// A fixed element name from its hook.
class MapNamed : public base::Object {
public:
    std::optional<std::string> value;
};

// Bare classes for element names.
class ZKPCustomer : public base::Object {};
class ZKWUser : public base::Object {};
class V3CustomerDTO : public base::Object {};

}  // namespace maptest
