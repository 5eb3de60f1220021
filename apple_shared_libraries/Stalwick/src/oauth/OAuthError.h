#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Failure codes of the legacy sign-in, reported through the client delegate's oAuthLoginFailed.
enum OAuthError : std::int64_t {
    OAuthError_NetworkProblem = 0,
    OAuthError_UserRefused = 1,
    OAuthError_AccountNotActivated = 2,
    OAuthError_AccountNotEntitled = 3,
    OAuthError_AccountOnHold = 4,
    OAuthError_AccountLocked = 5,
    OAuthError_DuplicateRequest = 6,
    OAuthError_InvalidCredentials = 7,
    OAuthError_InvalidRealmId = 8,
    OAuthError_AccountExpired = 9,
    OAuthError_InternalServerError = 10,
    OAuthError_SignupUserAlreadyExists = 11,
    OAuthError_UnsupportedOrMissingParameter = 12,
    OAuthError_InvalidRegionAndSKUCombination = 13,
    OAuthError_UnexpectedError = 14,
    OAuthError_NoBillingConfigurationFound = 15,
    OAuthError_Unknown = 16,
};

// The names of the codes, indexed by value.
inline constexpr std::array<std::string_view, 17> OAuthError_toString = {
    "OAuthError_NetworkProblem",
    "OAuthError_UserRefused",
    "OAuthError_AccountNotActivated",
    "OAuthError_AccountNotEntitled",
    "OAuthError_AccountOnHold",
    "OAuthError_AccountLocked",
    "OAuthError_DuplicateRequest",
    "OAuthError_InvalidCredentials",
    "OAuthError_InvalidRealmId",
    "OAuthError_AccountExpired",
    "OAuthError_InternalServerError",
    "OAuthError_SignupUserAlreadyExists",
    "OAuthError_UnsupportedOrMissingParameter",
    "OAuthError_InvalidRegionAndSKUCombination",
    "OAuthError_UnexpectedError",
    "OAuthError_NoBillingConfigurationFound",
    "OAuthError_Unknown",
};

// Service error codes of the legacy endpoints' error envelope.
inline constexpr std::string_view ZKP_MG_CODE_UNSUPPORTED_OR_MISSING_PARAMETER = "MG.002101";
inline constexpr std::string_view ZKP_MG_CODE_UNEXPECTED_ERROR = "MG.005001";
inline constexpr std::string_view ZKP_MG_CODE_AUTHENTICATION_ERROR = "MG.002206";
inline constexpr std::string_view ZKP_MG_CODE_ACCOUNT_LOCKED = "MG.002209";
inline constexpr std::string_view ZKP_MG_CODE_USER_ALREADY_EXISTS = "MG.002405";
inline constexpr std::string_view ZKP_MG_CODE_SIGNUP_REQUEST_MISSING_REQUIRED_PARAMETER = "MG.002404";
inline constexpr std::string_view ZKP_MG_CODE_INVALID_REGION_AND_SKU_COMBINATION = "MG.018001";
inline constexpr std::string_view ZKP_MG_CODE_NO_BILLING_CONFIGURATION_FOUND = "MG.018002";
