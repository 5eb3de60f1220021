#include "data_provider/ZKPDataFetcher.h"

#include "model/protocol/ZKPOperationRequest.h"

void ZKPDataFetcher::uploadNewInvoice(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewEstimate(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewSalesReceipt(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewSalesReceiptWithPayment(const Entity&, const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewReceivePayment(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewCustomer(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedCustomer(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewNote(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedNote(const Entity&, const Delegate&) {}
bool ZKPDataFetcher::isUpdatingSalesTransaction(const Entity&) { return false; }
std::shared_ptr<ZKPOperationRequest> ZKPDataFetcher::prepareUploadRequest(const Entity&, const std::vector<Entity>&) { return nullptr; }
void ZKPDataFetcher::uploadEntity(const Entity&, const std::vector<Entity>&, const Delegate&) {}
void ZKPDataFetcher::updateNVSTransaction(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteTransaction(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteCustomer(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteNote(const Entity&, const Delegate&) {}
void ZKPDataFetcher::generateDocumentZKDT(const Entity&, const Delegate&) {}
void ZKPDataFetcher::generateDocument(const Entity&, const Delegate&) {}
void ZKPDataFetcher::fetchGeolocationWithAddress(const Entity&, const Delegate&) {}
void ZKPDataFetcher::fetchGeolocationsForAddresses(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::submitFeedbackWithComments(const Text&, const Text&, const Text&, bool, std::int64_t, const Text&, const Text&, const Delegate&) {}
void ZKPDataFetcher::submitNetPromoterSurveyWithScoreCompanyStartDate(std::int64_t, const Text&, const Text&, const Text&, bool, const Text&, const Text&, const Delegate&) {}
void ZKPDataFetcher::submitNetPromoterSurveyWithScore(std::int64_t, const Text&, const Text&, const Text&, bool, const Delegate&) {}
void ZKPDataFetcher::submitNetPromoterSurveyOptOutWithDelegate(const Delegate&) {}
void ZKPDataFetcher::submitNetPromoterSurveyOperation(const std::shared_ptr<ZKPNetPromoterSurveyOperation>&, const Delegate&) {}
void ZKPDataFetcher::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate&) {}
void ZKPDataFetcher::uploadNewChargeSignature(const base::Value&, const std::string&, const Delegate&) {}
void ZKPDataFetcher::fetchMerchantReceipt(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadTransaction(const Entity&, const Entity&, const base::Value&, const Delegate&) {}
void ZKPDataFetcher::uploadEntities(const base::Value&, const Delegate&, bool) {}
void ZKPDataFetcher::fetchTaxAgenciesWithDelegate(const Delegate&) {}
void ZKPDataFetcher::deleteItem(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewItem(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedItem(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewAttachable(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedAttachable(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteAttachable(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteAssociationToEntity(const Entity&, const Entity&, bool, const Delegate&) {}
void ZKPDataFetcher::copyAttachable(const Entity&, const Delegate&) {}
void ZKPDataFetcher::fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedCompanyPreferences(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedCompanyInfo(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewCompanyLogo(const base::Value&, const std::string&, const Delegate&) {}
void ZKPDataFetcher::deleteCompanyLogo(const Delegate&) {}
void ZKPDataFetcher::fetchCompanyLogoUrl(const Delegate&) {}
ZKPDataFetcher::Entity ZKPDataFetcher::fetchRegisterForAccount(const Entity&, const Delegate&) { return nullptr; }
void ZKPDataFetcher::emailTransaction(const Entity&, const std::string&, const std::string&, const Delegate&) {}
void ZKPDataFetcher::fetchFinancialReport(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewVendor(const Entity&, const Delegate&) {}
void ZKPDataFetcher::deleteVendor(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedVendor(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewAccount(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedAccount(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewPurchase(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedPurchase(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewDepartment(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedDepartment(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadNewClass(const Entity&, const Delegate&) {}
void ZKPDataFetcher::uploadUpdatedClass(const Entity&, const Delegate&) {}
void ZKPDataFetcher::getOvrPaymentLink(const Entity&, const Delegate&) {}
void ZKPDataFetcher::voidMASTransaction(const Entity&, const Delegate&) {}
