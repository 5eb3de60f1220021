/*
 * Chooses a default template name by the concrete class of a sales transaction, then has the
 * shared financial data provider find the template of that name.
 */
#include <optional>
#include <string>

#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPSalesTransaction+DataAccessor.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTemplate.h"

namespace {

// The class is tested with dynamic_cast, so a subclass of one of these three takes its base's
// template name. Any other kind yields none, and the caller then returns null without asking for
// the provider.
std::optional<std::string> defaultTemplateNameOf(const ZKPSalesTransaction& transaction) {
    if (dynamic_cast<const ZKPInvoice*>(&transaction)) return ZKPInvoice::getDefaultTemplateName();
    if (dynamic_cast<const ZKPEstimate*>(&transaction)) return ZKPEstimate::getDefaultTemplateName();
    if (dynamic_cast<const ZKPSalesReceipt*>(&transaction)) return ZKPSalesReceipt::getDefaultTemplateName();
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ZKPTemplate> getDefaultTemplate(const ZKPSalesTransaction& transaction) {
    const auto name = defaultTemplateNameOf(transaction);
    if (!name) return nullptr;
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getTemplateByName(name) : nullptr;
}
