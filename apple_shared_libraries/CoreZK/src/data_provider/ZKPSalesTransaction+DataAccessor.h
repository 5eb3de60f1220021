#pragma once

#include <memory>

class ZKPSalesTransaction;
class ZKPTemplate;

// The template named by the transaction's default template name ("Tavrik Product Invoice" for invoices,
// "Custom Estimate" for estimates, "Custom Sales Receipt" for sales receipts), as the shared financial
// data provider finds it by name; none for another kind of sales transaction or a name not in the cache.
std::shared_ptr<ZKPTemplate> getDefaultTemplate(const ZKPSalesTransaction& transaction);
