#pragma once

// A slot for payroll configuration callbacks; nothing declares any yet.
class ZKPAppPayrollConfigDelegate {
public:
    virtual ~ZKPAppPayrollConfigDelegate() = default;
};
