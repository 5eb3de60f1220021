#pragma once

#include <string>

#include "base/Object.h"

// A command's answer: the page function to call ("success" or "error"), its argument text and the request's
// callback index.
class ZKNWebResponse : public base::Object {
public:
    ZKNWebResponse() = default;

    std::string className() const override { return "ZKNWebResponse"; }
    std::string description() const override;

    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }
    const std::string& data() const { return data_; }
    void setData(std::string data) { data_ = std::move(data); }
    const std::string& callbackIndex() const { return callbackIndex_; }
    void setCallbackIndex(std::string index) { callbackIndex_ = std::move(index); }

private:
    std::string status_;
    std::string data_;
    std::string callbackIndex_;
};
