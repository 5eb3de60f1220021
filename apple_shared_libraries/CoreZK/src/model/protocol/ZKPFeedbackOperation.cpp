#include "model/protocol/ZKPFeedbackOperation.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPFeedbackOperation::runtimeClass =
    base::ClassBuilder<ZKPFeedbackOperation, ZKPOperation>::lazy(
        "ZKPFeedbackOperation", [](base::ClassBuilder<ZKPFeedbackOperation, ZKPOperation>& c) {
            c.property("comment", &ZKPFeedbackOperation::comment)
                .property("phoneNumber", &ZKPFeedbackOperation::phoneNumber)
                .property("email", &ZKPFeedbackOperation::email)
                .property("canContactUser", &ZKPFeedbackOperation::canContactUser)
                .property("rating", &ZKPFeedbackOperation::rating)
                .property("companyStartDate", &ZKPFeedbackOperation::companyStartDate)
                .property("subscriptionPartner", &ZKPFeedbackOperation::subscriptionPartner);
        });

const base::Class& ZKPNetPromoterSurveyOperation::runtimeClass =
    base::ClassBuilder<ZKPNetPromoterSurveyOperation, ZKPFeedbackOperation>::lazy(
        "ZKPNetPromoterSurveyOperation",
        [](base::ClassBuilder<ZKPNetPromoterSurveyOperation, ZKPFeedbackOperation>& c) {
            c.property("activationDate", &ZKPNetPromoterSurveyOperation::activationDate)
                .property("appInstanceId", &ZKPNetPromoterSurveyOperation::appInstanceId)
                .property("optOut", &ZKPNetPromoterSurveyOperation::optOut)
                .property("surveyId", &ZKPNetPromoterSurveyOperation::surveyId)
                .property("cohortId", &ZKPNetPromoterSurveyOperation::cohortId)
                .property("score", &ZKPNetPromoterSurveyOperation::score);
        });

const base::Class& ZKPNetPromoterSurveyEligibilityOperation::runtimeClass =
    base::ClassBuilder<ZKPNetPromoterSurveyEligibilityOperation, ZKPOperation>::lazy(
        "ZKPNetPromoterSurveyEligibilityOperation",
        [](base::ClassBuilder<ZKPNetPromoterSurveyEligibilityOperation, ZKPOperation>& c) {
            c.property("appInstanceId", &ZKPNetPromoterSurveyEligibilityOperation::appInstanceId);
        });

const base::Class& ZKPFeedbackOperationResult::runtimeClass =
    base::ClassBuilder<ZKPFeedbackOperationResult, ZKPOperationResult>::lazy(
        "ZKPFeedbackOperationResult",
        [](base::ClassBuilder<ZKPFeedbackOperationResult, ZKPOperationResult>& c) {
            c.property("success", &ZKPFeedbackOperationResult::success);
        });

const base::Class& ZKPNetPromoterSurveyOperationResult::runtimeClass =
    base::ClassBuilder<ZKPNetPromoterSurveyOperationResult, ZKPFeedbackOperationResult>::lazy(
        "ZKPNetPromoterSurveyOperationResult", [](auto&) {});

const base::Class& ZKPNetPromoterSurveyEligibilityOperationResult::runtimeClass =
    base::ClassBuilder<ZKPNetPromoterSurveyEligibilityOperationResult, ZKPOperationResult>::lazy(
        "ZKPNetPromoterSurveyEligibilityOperationResult",
        [](base::ClassBuilder<ZKPNetPromoterSurveyEligibilityOperationResult, ZKPOperationResult>& c) {
            c.property("surveyInfo", &ZKPNetPromoterSurveyEligibilityOperationResult::surveyInfo);
        });

namespace {

ZKPXMLMappingHooks named(std::string element, std::function<void(XMLComplexElementMetaData&)> fill = {}) {
    return {.getXMLElementName = [element = std::move(element)](const base::Class&) { return element; },
            .fillXMLMetaData = std::move(fill)};
}

void declareFeedbackParts(XMLComplexElementMetaData& node) {
    node.addAttributes({"phoneNumber", "email", "canContactUser", "rating", "companyStartDate", "subscriptionPartner"});
    node.addSimpleChildElement("comment");
}

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPFeedbackOperation", {.fillXMLMetaData = declareFeedbackParts}),
    // The feedback parts are declared again: the copy of the superclass's mapping already holds them, so
    // each stays once, in its first place.
    registerXMLMapping("ZKPNetPromoterSurveyOperation", named("npsSurveyOperation", [](XMLComplexElementMetaData& node) {
                           declareFeedbackParts(node);
                           node.addAttributes(
                               {"activationDate", "appInstanceId", "optOut", "surveyId", "cohortId", "score"});
                       })),
    registerXMLMapping("ZKPNetPromoterSurveyEligibilityOperation",
                       named("npsEligibilityOperation",
                             [](XMLComplexElementMetaData& node) { node.addAttribute("appInstanceId"); })),
    registerXMLMapping("ZKPFeedbackOperationResult",
                       named("feedbackResult", [](XMLComplexElementMetaData& node) { node.addAttribute("success"); })),
    registerXMLMapping("ZKPNetPromoterSurveyOperationResult", named("npsSurveyResult")),
    registerXMLMapping("ZKPNetPromoterSurveyEligibilityOperationResult",
                       named("npsEligibilityResult",
                             [](XMLComplexElementMetaData& node) { node.addChildElement("surveyInfo"); })),
};

}  // namespace

std::string ZKPFeedbackOperation::description() const {
    return base::format("%@; comment=%@; phoneNumber=%@; email=%@; canContactUser=%@; rating=%@; "
                        "companyStartDate=%@; subscriptionPartner=%@",
                        ZKPOperation::description(), comment, phoneNumber, email, canContactUser ? "YES" : "NO",
                        rating ? std::to_string(*rating) : std::string("(null)"), companyStartDate,
                        subscriptionPartner);
}

std::string ZKPNetPromoterSurveyOperation::description() const {
    return base::format("%@; appInstanceId=%@; optOut=%@; score=%@", ZKPFeedbackOperation::description(),
                        appInstanceId, optOut ? "YES" : "NO", score ? std::to_string(*score) : std::string("(null)"));
}

std::string ZKPNetPromoterSurveyEligibilityOperation::description() const {
    return base::format("%@; appInstanceId=%@", ZKPOperation::description(), appInstanceId);
}

std::string ZKPFeedbackOperationResult::entityTypeForChangeNotifications(const base::Class& cls) { return cls.name(); }

std::string ZKPFeedbackOperationResult::entityTypeForChangeNotifications() const {
    return entityTypeForChangeNotifications(*objectClass());
}

std::string ZKPFeedbackOperationResult::description() const {
    return base::format("%@; success=%@", ZKPOperationResult::description(), success ? "YES" : "NO");
}

std::string ZKPNetPromoterSurveyEligibilityOperationResult::entityTypeForChangeNotifications(const base::Class& cls) {
    return cls.name();
}

std::string ZKPNetPromoterSurveyEligibilityOperationResult::entityTypeForChangeNotifications() const {
    return entityTypeForChangeNotifications(*objectClass());
}

std::string ZKPNetPromoterSurveyEligibilityOperationResult::description() const {
    return base::format("%@; surveyInfo=%@", ZKPOperationResult::description(),
                        surveyInfo ? surveyInfo->description() : std::string("(null)"));
}
