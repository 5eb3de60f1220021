#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "net/URL.h"

namespace ui {
class Image;
}

// A named template file at a file address, with an optional thumbnail. A template exists when its file can
// be read; the content is not kept.
class ZKPPdfTemplate : public base::Object {
public:
    ZKPPdfTemplate() = default;

    // Reads the whole file: on failure logs "Error reading json template file %@: %@" (address, reason)
    // and answers null; else a template named after the file's last path component without its extension.
    static std::shared_ptr<ZKPPdfTemplate> initWithContentsOfURL(const net::URL& fileURL);

    const std::optional<std::string>& fileName() const { return fileName_; }
    void setFileName(std::optional<std::string> name) { fileName_ = std::move(name); }
    const std::optional<net::URL>& fileURL() const { return fileURL_; }
    void setFileURL(std::optional<net::URL> url) { fileURL_ = std::move(url); }
    const std::shared_ptr<ui::Image>& thumbnail() const { return thumbnail_; }
    void setThumbnail(std::shared_ptr<ui::Image> image) { thumbnail_ = std::move(image); }

    std::string className() const override { return "ZKPPdfTemplate"; }

private:
    std::optional<std::string> fileName_;
    std::optional<net::URL> fileURL_;
    std::shared_ptr<ui::Image> thumbnail_;
};
