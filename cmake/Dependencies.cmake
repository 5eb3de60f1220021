find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(simdjson REQUIRED)
find_package(spdlog REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
# Cookie domains are checked against the public suffix list.
pkg_check_modules(PSL REQUIRED IMPORTED_TARGET libpsl)
# The keychain keeps its items in the desktop's Secret Service.
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
# Banners go to the desktop's notification service over D-Bus.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
# The desktop backend of the toolkit; its tests drive a virtual X display with real input events.
pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
# Web views on the desktop: WebKitGTK, and its web-process extension library for the page bridge.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkitgtk-6.0)
pkg_check_modules(WEBKIT_EXTENSION REQUIRED IMPORTED_TARGET webkitgtk-web-process-extension-6.0)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
if(ZK_BENCH)
  find_package(benchmark REQUIRED)
endif()
