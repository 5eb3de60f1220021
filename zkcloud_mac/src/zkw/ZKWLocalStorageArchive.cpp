/*
 * Lets the whole local-storage dictionary pass through a coder as one object under one key, and
 * back again.
 */
#include "zkw/ZKWLocalStorageArchive.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"

const base::Class& ZKWLocalStorageArchive::runtimeClass =
    base::ClassBuilder<ZKWLocalStorageArchive>::lazy("ZKWLocalStorageArchive", [](auto&) {});

void ZKWLocalStorageArchive::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(base::Value(storageDictionary_), kStorageDictionaryKey);
}

bool ZKWLocalStorageArchive::initWithCoder(base::Coder& coder) {
    const base::Value storage = coder.decodeObjectForKey(kStorageDictionaryKey);
    const base::Dictionary* dictionary = storage.asDictionary();
    // Checked before the copy, so a refused record leaves storageDictionary_ as it was.
    if (!dictionary) return false;
    storageDictionary_ = *dictionary;
    return true;
}
