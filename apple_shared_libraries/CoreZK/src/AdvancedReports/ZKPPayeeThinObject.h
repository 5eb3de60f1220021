#pragma once

#include <optional>
#include <string>

// A row of the lists a purchase's payee is chosen from, whether it stands for a customer or a vendor: the
// payee's id, name and company name as the row holds them.
class ZKPPayeeThinObject {
public:
    virtual ~ZKPPayeeThinObject() = default;

    virtual std::optional<std::string> payeeId() const = 0;
    virtual std::optional<std::string> payeeName() const = 0;
    virtual std::optional<std::string> payeeCompanyName() const = 0;
};
