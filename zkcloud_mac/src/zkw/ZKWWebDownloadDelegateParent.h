#pragma once

#include "base/Error.h"

namespace web {
class Download;
}

// What the download delegate of a web view tells the window that owns the view. Main thread.
class ZKWWebDownloadDelegateParent {
public:
    virtual ~ZKWWebDownloadDelegateParent() = default;
    // A download failed (a cancelled one is not reported).
    virtual void handleDownload(web::Download& download, const base::Error& error) = 0;
};
