#include "DirectoryUtility.h"

#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Paths.h"

std::string DirectoryUtility::applicationSupportDirectory(bool create, std::optional<base::Error>* error) {
    std::string executable;
    if (auto bundle = base::Bundle::main()) executable = bundle->objectForInfoDictionaryKey("CFBundleExecutable").stringValue();
    if (executable.empty()) executable = "UnitTestApp";
    const std::string folder = base::Paths::applicationSupport() + "/" + executable;
    if (create && !base::Files::isDirectory(folder)) {
        auto made = base::Files::createDirectory(folder, true);
        if (!made && error) *error = made.error();
    }
    return folder;
}
