#pragma once

#include <cstdint>

// What a company controller needs of its accountant context; the accountant context derives from it.
// Status: -1 undetermined, 0 not an accountant, 1 accountant in the accountant company view.
class ZKTContextInterface {
public:
    virtual ~ZKTContextInterface() = default;

    virtual std::int64_t accountantStatus() const = 0;
    virtual void setAccountantStatus(std::int64_t status) = 0;
};
