#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

class ZKPOperationResult;

// One identifier of an id list: element "id" whose text is the id.
class ZKPId : public base::Object {
public:
    ZKPId() = default;
    explicit ZKPId(std::optional<std::string> value) : id(std::move(value)) {}

    std::optional<std::string> id;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The id of an operation another one depends on: element "operationId" whose text is the id. Equal to an
// object of exactly this class with the same text.
class ZKPOperationId : public base::Object {
public:
    ZKPOperationId() = default;
    explicit ZKPOperationId(std::optional<std::string> value) : operationId(std::move(value)) {}

    std::optional<std::string> operationId;

    bool isEqual(const base::Object& other) const override;
    // Hash of the id text plus 31.
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The base of every operation of the older XML protocol: a fresh unique token as its id, and the ids of
// the operations it depends on. Elements start with the attribute "operationId" and the list
// "dependencies".
class ZKPOperation : public base::Object {
public:
    using DependencyList = std::vector<std::shared_ptr<ZKPOperationId>>;

    // operationId: a new 32-digit token.
    ZKPOperation();

    const std::optional<std::string>& operationId() const { return operationId_; }
    void setOperationId(std::optional<std::string> id) { operationId_ = std::move(id); }
    // Absent until the first addDependency.
    const std::optional<DependencyList>& dependencies() const { return dependencies_; }
    // Appends the other operation's id; a null operation is ignored.
    void addDependency(const ZKPOperation* operation);

    // Whether the fetcher stores the entity type's last update time after the last page.
    virtual bool usesUpdateTime() const { return false; }
    // Whether another page follows the result.
    virtual bool hasMoreDataToFetch(const std::shared_ptr<ZKPOperationResult>& result) const;

    // Equal to an operation of exactly the same class with the same id text.
    bool isEqual(const base::Object& other) const override;
    // Hash of the id text plus 31.
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> operationId_;
    std::optional<DependencyList> dependencies_;
};
