#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"

// A v2 id: a domain and an id, written "domain!id". Element "Id": attribute "idDomain", the id as text.
class ZKPNvsId : public base::Object {
public:
    ZKPNvsId() = default;
    // From the text form: the part before the first "!" is the domain, the next one the id; a text with
    // fewer than two parts is logged as an invalid id format and gives an id without parts.
    explicit ZKPNvsId(std::optional<std::string_view> zkpId);

    const std::optional<std::string>& domain() const { return domain_; }
    void setDomain(std::optional<std::string> domain) { domain_ = std::move(domain); }
    const std::optional<std::string>& id() const { return id_; }
    void setId(std::optional<std::string> id) { id_ = std::move(id); }

    // The text form, "domain!id".
    std::string zkpId() const;
    std::shared_ptr<ZKPNvsId> copy() const { return std::make_shared<ZKPNvsId>(*this); }
    // The text form.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> domain_;
    std::optional<std::string> id_;
};

// A copy of the id, or none.
inline std::shared_ptr<ZKPNvsId> zkpCopyOf(const std::shared_ptr<ZKPNvsId>& id) {
    return id ? id->copy() : nullptr;
}
