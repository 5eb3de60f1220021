#pragma once

#include <string_view>

// Posted by the hydration handler, with its user-company context as object.
inline constexpr std::string_view kZKW_HYDRATION_SUCCESSFUL = "kZKW_HYDRATION_SUCCESSFUL";
inline constexpr std::string_view kZKW_HYDRATION_FAILED = "kZKW_HYDRATION_FAILED";

// What a company controller needs of its hydration handler (the web session made from the sign-in); the
// handler derives from it.
class ZKWAuthHandlerInterface {
public:
    virtual ~ZKWAuthHandlerInterface() = default;

    virtual bool isSessionHydrated() const = 0;
    // NO when offline or when failed hydrations reached the limit; YES when one runs or was started.
    virtual bool rehydrate() = 0;
    // Forgets the web session: its cookies and cached responses.
    virtual void signOut() = 0;
};
