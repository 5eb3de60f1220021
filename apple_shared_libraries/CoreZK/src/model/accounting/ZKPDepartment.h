#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_SUBDEPARTMENT = "SubDepartment";

// An entry of the company's department list (the twin of ZKPClass), a hierarchy of at most five levels. The
// parent is read through the department accessor when only its id is held.
class ZKPDepartment : public ZKPListEntity {
public:
    ZKPDepartment() = default;

    const OptionalString& parentId() const { return parentId_; }
    void setParentId(OptionalString v) { parentId_ = std::move(v); }
    const OptionalString& fullyQualifiedName() const { return fullyQualifiedName_; }
    void setFullyQualifiedName(OptionalString v) { fullyQualifiedName_ = std::move(v); }
    bool isSubDepartment() const { return isSubDepartment_; }
    void setIsSubDepartment(bool v) { isSubDepartment_ = v; }

    // The held parent (also a hollow one); without one, the department of parentId read and kept.
    std::shared_ptr<ZKPDepartment> parent() const;
    // Stores the parent; parentId becomes its id and isSubDepartment whether that id is non-empty.
    void setParent(std::shared_ptr<ZKPDepartment> parent);
    // The number of ancestors; see zkptracking::level.
    std::uint64_t level() const;
    OptionalString parentAndLeafName() const;
    std::string searchableDepartmentName() const { return name().value_or(""); }

    // The name check decides alone; then full name 6652, depth 6653 and duplicate 6654, a later failure
    // replacing an earlier one.
    [[nodiscard]] ZKPValidationResult validateDepartment() const;

    void toV3Map(base::Dictionary& body) const override;
    // The stored fields, then setParent with a copy of the source's parent.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    // The parent is decoded through setParent: archived without a parent object, the department comes
    // back without parent id and flag.
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPDepartment> copyWithoutParent() const;

    OptionalString parentId_;
    OptionalString fullyQualifiedName_;
    bool isSubDepartment_ = false;
    mutable std::shared_ptr<ZKPDepartment> parent_;
};
