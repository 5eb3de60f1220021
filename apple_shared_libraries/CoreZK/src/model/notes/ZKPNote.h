#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPEntityBase.h"

// A text note attached to another entity. XML element "note": the entity base's attributes, the attribute
// "type", the text child "content" and the child "entity" holding entityRef.
class ZKPNote : public ZKPEntityBase {
public:
    // The declared maximum length of content; callers that accept note text may enforce it.
    static constexpr std::int64_t kNoteMaxContentLength = 2000;
    static std::int64_t noteMaxContentLength() { return kNoteMaxContentLength; }

    // type "Note".
    ZKPNote();

    const OptionalString& content() const { return content_; }
    void setContent(OptionalString content) { content_ = std::move(content); }
    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }
    const std::shared_ptr<ZKPEntity>& entityRef() const { return entityRef_; }
    void setEntityRef(std::shared_ptr<ZKPEntity> ref) { entityRef_ = std::move(ref); }

    // The entity copy, then content, type and the same reference object.
    std::shared_ptr<base::Object> copy() const override;
    // "<#ZKPNote %@; content=%@; type=%@; entityRef=%@>" with the entity description first.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString content_;
    OptionalString type_;
    std::shared_ptr<ZKPEntity> entityRef_;
};
