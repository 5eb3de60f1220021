#pragma once

#include <memory>

#include "model/accounting/ZKPTaxSchemeProtocol.h"

// The scheme a taxable transaction keeps: asked of the configuration on first use and kept once found;
// until then every use asks again and logs that calculations will be incorrect. set() replaces it (a copy
// takes over the scheme of its source).
class ZKPKeptTaxScheme {
public:
    std::shared_ptr<const ZKPTaxSchemeProtocol> get();
    void set(std::shared_ptr<const ZKPTaxSchemeProtocol> scheme) { scheme_ = std::move(scheme); }
    const std::shared_ptr<const ZKPTaxSchemeProtocol>& kept() const { return scheme_; }

private:
    std::shared_ptr<const ZKPTaxSchemeProtocol> scheme_;
};
