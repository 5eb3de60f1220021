#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// The V3 data type of the register responses.
inline constexpr std::string_view ZKP_V3_UNSCHEMATIZED_REGISTER_DATA = "UnschematizedRegisterData";
// Keychain service and key of the marker that the one-time purge of the file caches has run.
inline constexpr std::string_view kZKPUnschematizedPurgeService = "KeyChain";
inline constexpr std::string_view kZKPUnschematizedPurgeKey = "DeletedCaches";

// The base of the file caches of data that has no table in the company cache: one file per data item in
// "accCache/<SHA-1 of the user name>/<realm id>" of the client's own cache folder (private, as the
// company's data is), one shared accessor per subclass (found by class name), and a one-time purge of the
// whole "accCache" folder, repeated at each start until it has once succeeded. Failures are silent: missing
// folders or files answer none.
class ZKPUnschematizedDataAccessor : public base::Object {
public:
    std::string className() const override { return "ZKPUnschematizedDataAccessor"; }

    // The shared instance of the class of that name (made on first request); null for a name that is
    // not a registered subclass.
    static std::shared_ptr<ZKPUnschematizedDataAccessor> accessorNamed(std::string_view className);
    template <class T>
    static std::shared_ptr<T> accessor() {
        return std::dynamic_pointer_cast<T>(accessorNamed(T().className()));
    }
    // The shared accessor of the class mapped to the V3 data type; none, logged, for any other type.
    static std::shared_ptr<ZKPUnschematizedDataAccessor> accessorForDataType(const std::optional<std::string>& type);
    // Drops every shared accessor; the next request makes new ones.
    static void cleanUpAccessors();
    // The class initialisation (registry, purge unless marked done); runs once, on first use.
    static void initializeClass();

    // "" here; the register kind answers "register".
    virtual std::string dataType() const { return {}; }

    // "<type><id>" and "download<type><id>"; none when either part is empty or the name is not one
    // entry of a folder.
    static std::optional<std::string> dataFileNameForDataType(const std::optional<std::string>& type,
                                                              const std::optional<std::string>& dataID);
    static std::optional<std::string> downloadFileNameForDataType(const std::optional<std::string>& type,
                                                                  const std::optional<std::string>& dataID);
    // The company's folder, created when missing; none without the client's cache folder or when it cannot
    // be made.
    static std::optional<std::string> dataCacheDirectory();
    static std::optional<std::string> dataFilePathForDataType(const std::optional<std::string>& type,
                                                              const std::optional<std::string>& dataID);
    static std::optional<std::string> downloadFilePathForDataType(const std::optional<std::string>& type,
                                                                  const std::optional<std::string>& dataID);
    // Removes "accCache" with everything in it; once it is gone, stores the purge marker.
    static void deleteCaches();
    static void deleteDownloadCacheForDataType(const std::optional<std::string>& type,
                                               const std::optional<std::string>& dataID);

    // Hooks over a parsed array; none in the base.
    virtual base::Value dataHeaderFromParsedData(const base::Array& parsed) const;
    virtual std::optional<std::string> dataIDFromParsedData(const base::Array& parsed) const;
    virtual base::Value dataArrayFromParsedData(const base::Array& parsed) const;
    virtual base::Value dataForCacheFromParsedData(const base::Array& parsed) const;

    // Writes the data file atomically as a property list; a failed write leaves the previous file.
    void updateLocalData(const base::Array& parsed);
    // Turns the downloaded file into the data file; the download stays.
    void parseAndCacheDownloadedDataOfType(const std::optional<std::string>& type,
                                           const std::optional<std::string>& dataID);

    // Parse state.
    const base::Array& stack() const { return stack_; }
    const std::optional<std::string>& mapKey() const { return mapKey_; }
    const std::optional<base::Dictionary>& rootDict() const { return rootDict_; }
    const std::optional<base::Array>& rootArray() const { return rootArray_; }

private:
    base::Array stack_;
    std::optional<std::string> mapKey_;
    std::optional<base::Dictionary> rootDict_;
    std::optional<base::Array> rootArray_;
};
