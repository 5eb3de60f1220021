/*
 * Answers questions about a load whose response or document may not have arrived, giving empty
 * values until then.
 */
#include "web/DataSource.h"

#include "base/SequenceChecker.h"
#include "web/Document.h"

namespace web {

// initialRequest_ is declared before request_, so the argument is copied before it is moved from.
DataSource::DataSource(std::weak_ptr<Frame> frame, net::URLRequest initialRequest)
    : frame_(std::move(frame)), initialRequest_(initialRequest), request_(std::move(initialRequest)) {}

const std::optional<std::string>& DataSource::textEncodingName() const {
    ZK_DCHECK_MAIN_THREAD();
    // Static, because the function returns a reference that must outlive the call.
    static const std::optional<std::string> none;
    return response_ ? response_->textEncodingName() : none;
}

std::string DataSource::pageTitle() const { return document_ ? document_->title() : std::string(); }

}  // namespace web
