/*
 * Holds the exact, case-sensitive JSON member names that several entities share, as compile-time
 * views of string literals that need no allocation and have one definition across the program.
 */
#pragma once

#include <string_view>

// Member names of the V3 request and response bodies shared by the entities.
inline constexpr std::string_view ZKP_V3_ID = "Id";
inline constexpr std::string_view ZKP_V3_SPARSE = "sparse";
inline constexpr std::string_view ZKP_V3_SYNC_TOKEN = "SyncToken";
// A dotted text is a path: the part before the dot is the outer member, the part after it a member
// inside.
inline constexpr std::string_view ZKP_V3_METADATA_CREATE_TIME = "MetaData.CreateTime";
inline constexpr std::string_view ZKP_V3_METADATA_LAST_UPDATE_TIME = "MetaData.LastUpdatedTime";
inline constexpr std::string_view ZKP_V3_ACTIVE = "Active";
inline constexpr std::string_view ZKP_V3_NAME = "Name";

// A sales custom field's object.
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_TYPE = "Type";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_TYPE = "StringType";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE = "StringValue";
inline constexpr std::string_view ZKP_V3_PREFS_CUSTOM_FIELDS_DEFINITION_ID = "DefinitionId";

// Members of several list entities.
inline constexpr std::string_view ZKP_V3_ACCOUNT_NUMBER = "AcctNum";
// Same text as the custom field's "Type" above; the two constants are separate, so changing one
// leaves the other as it is.
inline constexpr std::string_view ZKP_V3_TYPE = "Type";
inline constexpr std::string_view ZKP_V3_DESCRIPTION_TEXT = "Description";
inline constexpr std::string_view ZKP_V3_PARENT_REF_VALUE = "ParentRef.value";
inline constexpr std::string_view ZKP_V3_FULLY_QUALIFIED_NAME = "FullyQualifiedName";
