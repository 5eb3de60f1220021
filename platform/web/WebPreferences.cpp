/*
 * Holds the one standard preferences object, made on first use and never replaced.
 */
#include "web/WebPreferences.h"

namespace web {

const std::shared_ptr<WebPreferences>& WebPreferences::standardPreferences() {
    static const std::shared_ptr<WebPreferences> preferences = std::make_shared<WebPreferences>();
    return preferences;
}

}  // namespace web
