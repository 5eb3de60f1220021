#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "base/Thread.h"
#include "net/URL.h"
#include "web/ScriptEvaluator.h"

namespace zktest {

// A page played in C++: records every script evaluated in it (and whether it came on the main thread),
// answers the data function of its callback objects with `payload`, and reads the argument of a reply call
// back as the script engine would.
class ScriptedPage : public web::ScriptEvaluator {
public:
    explicit ScriptedPage(std::string url = "https://app.example/app/homepage") : url_(net::URL::parse(url)) {}

    std::string evaluateScript(std::string_view script) override {
        std::lock_guard lock(mutex_);
        scripts_.emplace_back(script);
        if (!base::Thread::isMainThread()) offMainThread_ = true;
        if (onEvaluate) onEvaluate(script);
        if (script.ends_with(".data();")) return payload;
        return "";
    }
    std::optional<net::URL> mainFrameURL() const override { return url_; }

    std::vector<std::string> scripts() const {
        std::lock_guard lock(mutex_);
        return scripts_;
    }
    std::size_t scriptCount() const {
        std::lock_guard lock(mutex_);
        return scripts_.size();
    }
    bool evaluatedOffMainThread() const { return offMainThread_; }

    std::string payload;
    // Called with each script as it is evaluated (set it before the page is used).
    std::function<void(std::string_view)> onEvaluate;

    // The text a double-quoted script string literal stands for; throws on a malformed literal.
    static std::string evaluateStringLiteral(std::string_view literal) {
        if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
            throw std::invalid_argument("not a string literal");
        std::string out;
        for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
            const char c = literal[i];
            if (c == '"' || c == '\n' || c == '\r') throw std::invalid_argument("unescaped character");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = literal.at(++i);
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    const auto code = static_cast<char32_t>(std::stoul(std::string(literal.substr(i + 1, 4)), nullptr, 16));
                    base::appendUtf8(out, code);
                    i += 4;
                    break;
                }
                default: out += e;
            }
        }
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> scripts_;
    std::atomic<bool> offMainThread_{false};
    std::optional<net::URL> url_;
};

}  // namespace zktest
