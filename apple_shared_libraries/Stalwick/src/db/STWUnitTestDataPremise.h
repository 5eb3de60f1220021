#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Value.h"

class STWUnitTestDataManager;

// What a fixture value handler is told besides the value: the loader and the values produced so far for
// the entity being built (those its initialiser decoded earlier).
class STWUnitTestDataPremise : public base::Object {
public:
    STWUnitTestDataPremise(std::shared_ptr<STWUnitTestDataManager> manager, base::Dictionary entityValues)
        : unitTestDataManager_(std::move(manager)), entityValues_(std::move(entityValues)) {}

    static std::shared_ptr<STWUnitTestDataPremise> premiseWithManager(std::shared_ptr<STWUnitTestDataManager> manager,
                                                                      base::Dictionary entityValues) {
        return std::make_shared<STWUnitTestDataPremise>(std::move(manager), std::move(entityValues));
    }

    const std::shared_ptr<STWUnitTestDataManager>& unitTestDataManager() const { return unitTestDataManager_; }
    const base::Dictionary& entityValues() const { return entityValues_; }

    std::string className() const override { return "STWUnitTestDataPremise"; }

private:
    std::shared_ptr<STWUnitTestDataManager> unitTestDataManager_;
    base::Dictionary entityValues_;
};
