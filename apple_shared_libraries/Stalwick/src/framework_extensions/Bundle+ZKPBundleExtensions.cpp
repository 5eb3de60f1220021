/*
 * Looks up the path of a bundle resource by its full name.
 */
#include "framework_extensions/Bundle+ZKPBundleExtensions.h"

std::optional<std::string> zkpGetResourceFullPath(const base::Bundle& bundle, std::string_view name) {
    return bundle.pathForResource(name, "");
}
