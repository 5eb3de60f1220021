#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace web {

class Document;
class Frame;

// One load of a frame's document: the request as first made, the request after redirects and the
// delegates' changes, the response, the bytes and the parsed document. Main thread.
class DataSource {
public:
    DataSource(std::weak_ptr<Frame> frame, net::URLRequest initialRequest);

    std::shared_ptr<Frame> webFrame() const { return frame_.lock(); }
    const net::URLRequest& initialRequest() const { return initialRequest_; }
    const net::URLRequest& request() const { return request_; }
    const std::shared_ptr<net::URLResponse>& response() const { return response_; }
    const base::Data& data() const { return data_; }
    const std::optional<std::string>& textEncodingName() const;
    // The document's title; empty before it is known.
    std::string pageTitle() const;
    const std::shared_ptr<Document>& document() const { return document_; }
    bool isLoading() const { return loading_; }
    // The text a document loaded from a string came from (a reload loads it again).
    const std::optional<std::string>& htmlString() const { return htmlString_; }

    // Set by the web view as the load goes on.
    void setRequest(net::URLRequest request) { request_ = std::move(request); }
    void setResponse(std::shared_ptr<net::URLResponse> response) { response_ = std::move(response); }
    void appendData(const base::Data& data) { data_.append(data); }
    void setDocument(std::shared_ptr<Document> document) { document_ = std::move(document); }
    void setLoading(bool loading) { loading_ = loading; }
    void setHTMLString(std::optional<std::string> html) { htmlString_ = std::move(html); }

private:
    std::weak_ptr<Frame> frame_;
    net::URLRequest initialRequest_;
    net::URLRequest request_;
    std::shared_ptr<net::URLResponse> response_;
    base::Data data_;
    std::shared_ptr<Document> document_;
    std::optional<std::string> htmlString_;
    bool loading_ = true;
};

}  // namespace web
