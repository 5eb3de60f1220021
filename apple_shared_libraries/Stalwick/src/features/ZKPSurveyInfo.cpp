/*
 * Describes the survey answer to the runtime class system and the XML mapper, and prints it for
 * diagnostics. The property list and the attribute list use the same four names, and both
 * registrations are made by initializers at namespace scope.
 */
#include "features/ZKPSurveyInfo.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPSurveyInfo::runtimeClass =
    base::ClassBuilder<ZKPSurveyInfo>::lazy("ZKPSurveyInfo", [](base::ClassBuilder<ZKPSurveyInfo>& c) {
        c.property("isEligible", &ZKPSurveyInfo::isEligible_)
            .property("surveyId", &ZKPSurveyInfo::surveyId_)
            .property("cohortId", &ZKPSurveyInfo::cohortId_)
            .property("activationDate", &ZKPSurveyInfo::activationDate_);
    });

namespace {

// The element name "surveyInfo" follows from the class name.
const bool kMapping = registerXMLMapping("ZKPSurveyInfo", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                                             // These names equal the property names registered
                                             // above; a renamed field has to be changed in both
                                             // lists.
                                             node.addAttribute("isEligible");
                                             node.addAttribute("surveyId");
                                             node.addAttribute("cohortId");
                                             node.addAttribute("activationDate");
                                         }});

// Turns an absent optional into a null value, so that each "%@" of the description gets an
// argument and an empty optional is not dereferenced.
base::Value orNull(const auto& optional) { return optional ? base::Value(*optional) : base::Value(); }

}  // namespace

std::string ZKPSurveyInfo::description() const {
    (void)kMapping;
    return base::format("%@; isEligible=%d; surveyId=%@; cohortId=%@; activationDate=%@;", base::Object::description(),
                        isEligible_ ? 1 : 0, orNull(surveyId_), orNull(cohortId_), orNull(activationDate_));
}
