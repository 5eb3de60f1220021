#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// A plain reference to an entity: its id and type texts (XML attributes "id" and "type").
class ZKPEntity : public base::Object {
public:
    ZKPEntity() = default;
    ZKPEntity(std::optional<std::string> id, std::optional<std::string> type) : id_(std::move(id)), type_(std::move(type)) {}

    const std::optional<std::string>& id() const { return id_; }
    void setId(std::optional<std::string> id) { id_ = std::move(id); }
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> type) { type_ = std::move(type); }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> id_;
    std::optional<std::string> type_;
};
