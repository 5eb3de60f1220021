#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_SUBCLASS = "SubClass";

// An entry of the company's class list, a hierarchy of at most five levels. The parent is read through the
// class accessor when only its id is held.
class ZKPClass : public ZKPListEntity {
public:
    ZKPClass() = default;

    const OptionalString& parentId() const { return parentId_; }
    void setParentId(OptionalString v) { parentId_ = std::move(v); }
    const OptionalString& fullyQualifiedName() const { return fullyQualifiedName_; }
    void setFullyQualifiedName(OptionalString v) { fullyQualifiedName_ = std::move(v); }
    bool isSubClass() const { return isSubClass_; }
    void setIsSubClass(bool v) { isSubClass_ = v; }

    // The held parent (also a hollow one); without one, the class of parentId read and kept.
    std::shared_ptr<ZKPClass> parent() const;
    // Stores the parent; parentId becomes its id and isSubClass whether that id is non-empty.
    void setParent(std::shared_ptr<ZKPClass> parent);
    // The number of ancestors; see zkptracking::level.
    std::uint64_t level() const;
    OptionalString parentAndLeafName() const;
    std::string searchableClassName() const { return name().value_or(""); }

    // The name check decides alone; then depth 6603 and duplicate 6604, a later failure replacing an
    // earlier one.
    [[nodiscard]] ZKPValidationResult validateClass() const;

    void toV3Map(base::Dictionary& body) const override;
    // The stored fields, then setParent with a copy of the source's parent.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPClass> copyWithoutParent() const;

    OptionalString parentId_;
    OptionalString fullyQualifiedName_;
    bool isSubClass_ = false;
    mutable std::shared_ptr<ZKPClass> parent_;
};
