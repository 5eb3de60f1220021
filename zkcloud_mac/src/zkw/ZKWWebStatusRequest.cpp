/*
 * Turns the JSON data of a status call into a message name and a property dictionary, with empty
 * values standing in for missing entries.
 */
#include "zkw/ZKWWebStatusRequest.h"

#include "base/JSON.h"

ZKWWebStatusRequest::ZKWWebStatusRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) { read(); }

// Writes the arguments to JSON and reads them back, so both constructors fill the fields through
// read(). If writing fails, the data is empty.
ZKWWebStatusRequest::ZKWWebStatusRequest(const std::string& message, const base::Dictionary& properties)
    : ZKNWebRequest("status", "1",
                    base::JSON::write(base::Value(base::Dictionary{{"message", base::Value(message)},
                                                                   {"properties", base::Value(properties)}}))
                        .value_or(""),
                    true, std::nullopt, {}) {
    read();
}

void ZKWWebStatusRequest::read() {
    message_ = stringEntry("message").value_or("");
    properties_ = dictionaryEntry("properties").value_or(base::Dictionary());
}
