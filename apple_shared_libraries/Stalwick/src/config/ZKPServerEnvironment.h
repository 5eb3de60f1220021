#pragma once

#include <cstdint>

// The service environment that ZKPAppConfig::getServer() answers. The values are stored and compared as
// plain integers by the storage folders, analytics and the sign-in manager.
enum ZKPServerEnvironment : std::int64_t {
    ZKPServerEnvironmentDevInt = 0,
    ZKPServerEnvironmentQAInt = 1,
    ZKPServerEnvironmentRTB = 2,
    ZKPServerEnvironmentDevLocal1 = 3,
    ZKPServerEnvironmentDevLocal2 = 4,
    ZKPServerEnvironmentDevLocal3 = 5,
    ZKPServerEnvironmentStage = 6,
    ZKPServerEnvironmentProduction = 7,
    ZKPServerEnvironmentZudoProduction = 8,
    ZKPServerEnvironmentPerf = 9,
    ZKPServerEnvironmentZodPerf = 10,
    ZKPServerEnvironmentMock = 11,
    ZKPServerEnvironmentNone = 12,
    ZKPServerEnvironmentGolden = 13,
    ZKPServerEnvironmentSilverDevelop = 14,
    ZKPServerEnvironmentSilverRelease = 15,
    ZKPServerEnvironmentSilverMaster = 16,
};
