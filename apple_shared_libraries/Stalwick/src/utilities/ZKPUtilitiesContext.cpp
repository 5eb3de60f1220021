#include "utilities/ZKPUtilitiesContext.h"

ZKPUtilitiesContext& ZKPUtilitiesContext::shared() {
    // Installed from static initialisers of other files: made on first use, whatever their order.
    static ZKPUtilitiesContext context;
    return context;
}
