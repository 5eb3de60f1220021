/*
 * Scales, composites, blurs and loads RGBA rasters. Stored bytes are not premultiplied, so draw()
 * and gaussianBlurred() convert to premultiplied floats, take weighted sums and convert back
 * through store(); otherwise the hidden colour of transparent pixels would bleed into their
 * neighbours. Both work one axis at a time, and draw() takes its weights from taps(). named()
 * turns a resource name into a decoded image, with missing() as the shared exit for its lookup and
 * decoding failures.
 */
#include "ui/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <limits>

#include "base/Bundle.h"
#include "base/Files.h"
#include "base/SequenceChecker.h"

namespace ui {
namespace {

// Clamps first, so out-of-range components cannot wrap around in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(double component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

// A premultiplied pixel in floating point, the working form of resampling and compositing.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiply(const std::uint8_t* p) {
    const float a = p[3] / 255.0f;
    return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

// Divides the colour by alpha to return to the stored form. Zero alpha has no colour to recover
// and would divide by zero, so such pixels become all zeros.
void store(const Premultiplied& c, std::uint8_t* p) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    if (a <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    auto channel = [a](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v / a, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = channel(c.r);
    p[1] = channel(c.g);
    p[2] = channel(c.b);
    p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
}

// One input pixel's share in an output sample.
struct Tap {
    int index;
    float weight;
};

// For each of `count` output samples covering [start, start + length) of an axis with `limit` input pixels,
// the input pixels it reads and their weights. Shrinking averages the covered area (pixels outside the input
// add nothing, so they count as transparent); enlarging interpolates linearly between the two nearest pixel
// centres, repeating the edge pixels up to the input's border.
std::vector<std::vector<Tap>> taps(double start, double length, int count, int limit) {
    std::vector<std::vector<Tap>> out(static_cast<std::size_t>(count));
    // Input pixels per output sample: above 1 the axis shrinks, otherwise it keeps its size or
    // grows.
    const double step = length / count;
    for (int i = 0; i < count; ++i) {
        const double centre = start + (i + 0.5) * step;
        auto& list = out[static_cast<std::size_t>(i)];
        if (step > 1) {
            // Shrinking 4 pixels to 2 gives step 2; the first sample covers 0 to 2, so pixels 0
            // and 1 each weigh 0.5. Weights are not rescaled when part of the span lies outside
            // the input, which is what lowers the alpha there.
            const double lo = centre - step / 2, hi = centre + step / 2;
            const int first = std::max(0, static_cast<int>(std::floor(lo)));
            const int last = std::min(limit, static_cast<int>(std::ceil(hi)));
            for (int j = first; j < last; ++j) {
                const double overlap = std::min(hi, j + 1.0) - std::max(lo, double(j));
                if (overlap > 0) list.push_back({j, static_cast<float>(overlap / step)});
            }
        } else if (centre >= 0 && centre <= limit) {
            // Pixel j has its centre at j + 0.5, hence the shift. Enlarging 2 pixels to 4, sample
            // 1 is centred at 0.75, so p is 0.25 and pixels 0 and 1 weigh 0.75 and 0.25. At sample
            // 0, p is -0.25 and both taps clamp to pixel 0, with weights that still add up to 1.
            const double p = centre - 0.5;
            const int j = static_cast<int>(std::floor(p));
            const float t = static_cast<float>(p - j);
            list.push_back({std::clamp(j, 0, limit - 1), 1 - t});
            list.push_back({std::clamp(j + 1, 0, limit - 1), t});
        }
    }
    return out;
}

}  // namespace

Image::Image(int width, int height) {
    // Returning early leaves the default members, so an invalid or oversized request yields an
    // empty image.
    if (width <= 0 || height <= 0) return;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The byte count is pixels * 4, so this check keeps that product from overflowing.
    if (pixels > std::numeric_limits<std::size_t>::max() / 4) return;
    width_ = width;
    height_ = height;
    bytes_.assign(pixels * 4, 0);
}

Image Image::filled(int width, int height, Color color) {
    Image image(width, height);
    const std::uint8_t p[4] = {toByte(color.red), toByte(color.green), toByte(color.blue), toByte(color.alpha)};
    for (std::size_t i = 0; i < image.bytes_.size(); i += 4) std::copy(p, p + 4, image.bytes_.begin() + i);
    // A fully transparent fill drops its colour, so it compares equal to a new image of the same
    // size.
    if (p[3] == 0) std::fill(image.bytes_.begin(), image.bytes_.end(), 0);
    return image;
}

RGBA Image::pixel(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_)
        throw base::InternalInconsistency("Index out of bounds!");
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(row) * width_ + column) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Stores the value as given, so a pixel with alpha 0 keeps its colour bytes here, unlike one
// written through store().
void Image::setPixel(int column, int row, RGBA value) {
    if (column < 0 || row < 0 || column >= width_ || row >= height_)
        throw base::InternalInconsistency("Index out of bounds!");
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(row) * width_ + column) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

// Scales across first and down second. The horizontal results are complete before any destination
// byte is written, so an image can be drawn onto itself.
void Image::draw(const Image& source, const Rect& sourceRect, const Rect& destinationRect,
                 CompositeOperation operation) {
    // Written as !(x > 0) so that NaN sizes are rejected too.
    if (empty() || source.empty() || !(sourceRect.width > 0) || !(sourceRect.height > 0)) return;
    // Whole destination pixels, top-down rows.
    const long left = std::lround(destinationRect.x);
    // Rounds both edges rather than the width, so adjoining rectangles meet without a gap: one
    // from 0 to 10.4 ends at column 10, where its neighbour begins.
    const long right = std::lround(destinationRect.x + destinationRect.width);
    // Flips to top-down rows: in an image 100 high, y 10 with height 20 covers rows 70 up to, but
    // not including, 90.
    const long top = height_ - std::lround(destinationRect.y + destinationRect.height);
    const long bottom = height_ - std::lround(destinationRect.y);
    if (right <= left || bottom <= top) return;
    const int outWidth = static_cast<int>(right - left), outHeight = static_cast<int>(bottom - top);

    const auto columns = taps(sourceRect.x, sourceRect.width, outWidth, source.width_);
    // The source rectangle is flipped the same way, so its upper edge is the start of the row
    // axis.
    const auto rows = taps(source.height_ - (sourceRect.y + sourceRect.height), sourceRect.height, outHeight,
                           source.height_);

    // Horizontal pass over every source row, then the vertical pass per destination pixel.
    std::vector<Premultiplied> across(static_cast<std::size_t>(source.height_) * outWidth);
    for (int y = 0; y < source.height_; ++y) {
        const std::uint8_t* row = &source.bytes_[static_cast<std::size_t>(y) * source.width_ * 4];
        for (int x = 0; x < outWidth; ++x) {
            Premultiplied sum;
            for (const Tap& tap : columns[static_cast<std::size_t>(x)]) {
                const Premultiplied c = premultiply(row + static_cast<std::size_t>(tap.index) * 4);
                sum.r += c.r * tap.weight;
                sum.g += c.g * tap.weight;
                sum.b += c.b * tap.weight;
                sum.a += c.a * tap.weight;
            }
            across[static_cast<std::size_t>(y) * outWidth + x] = sum;
        }
    }
    for (int y = 0; y < outHeight; ++y) {
        const long destinationRow = top + y;
        // Clipping only skips pixels. The weights were worked out for the full rectangle, so a
        // partly visible drawing keeps its scale and position.
        if (destinationRow < 0 || destinationRow >= height_) continue;
        for (int x = 0; x < outWidth; ++x) {
            const long destinationColumn = left + x;
            if (destinationColumn < 0 || destinationColumn >= width_) continue;
            Premultiplied sum;
            for (const Tap& tap : rows[static_cast<std::size_t>(y)]) {
                const Premultiplied& c = across[static_cast<std::size_t>(tap.index) * outWidth + x];
                sum.r += c.r * tap.weight;
                sum.g += c.g * tap.weight;
                sum.b += c.b * tap.weight;
                sum.a += c.a * tap.weight;
            }
            std::uint8_t* p = &bytes_[(static_cast<std::size_t>(destinationRow) * width_ + destinationColumn) * 4];
            // With Copy this blend is skipped, so transparent source areas erase what was there.
            if (operation == CompositeOperation::SourceOver) {
                const Premultiplied under = premultiply(p);
                // The share of the destination that shows through: drawing at alpha 0.25 over an
                // opaque pixel keeps 0.75 of it, and the total alpha stays 1.
                const float keep = 1 - std::clamp(sum.a, 0.0f, 1.0f);
                sum = {sum.r + under.r * keep, sum.g + under.g * keep, sum.b + under.b * keep, sum.a + under.a * keep};
            }
            store(sum, p);
        }
    }
}

Image Image::gaussianBlurred(double radius, Edges edges) const {
    if (empty() || !(radius > 0)) return *this;
    // A radius of 1.5 reaches ceil(4.5) = 5 pixels each way, giving a kernel of 11 weights.
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * radius)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float total = 0;
    for (int k = -reach; k <= reach; ++k) {
        const float w = static_cast<float>(std::exp(-(k * k) / (2 * radius * radius)));
        kernel[static_cast<std::size_t>(k + reach)] = w;
        total += w;
    }
    // The weights now add up to 1, so an evenly coloured area keeps its brightness.
    for (float& w : kernel) w /= total;

    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<Premultiplied> work(count), pass(count);
    for (std::size_t i = 0; i < count; ++i) work[i] = premultiply(&bytes_[i * 4]);
    auto blurAxis = [&](const std::vector<Premultiplied>& in, std::vector<Premultiplied>& out, bool horizontal) {
        const int length = horizontal ? width_ : height_;
        for (int row = 0; row < height_; ++row)
            for (int column = 0; column < width_; ++column) {
                Premultiplied sum;
                const int at = horizontal ? column : row;
                for (int k = -reach; k <= reach; ++k) {
                    int j = at + k;
                    if (j < 0 || j >= length) {
                        // Skipped taps are not made up for by the others, so the sum, alpha
                        // included, falls toward the border.
                        if (edges == Edges::Transparent) continue;
                        j = std::clamp(j, 0, length - 1);
                    }
                    const Premultiplied& p = in[horizontal ? std::size_t(row) * width_ + j : std::size_t(j) * width_ + column];
                    const float w = kernel[static_cast<std::size_t>(k + reach)];
                    sum.r += p.r * w, sum.g += p.g * w, sum.b += p.b * w, sum.a += p.a * w;
                }
                out[std::size_t(row) * width_ + column] = sum;
            }
    };
    // A Gaussian separates into two one-dimensional passes, so each pixel costs two kernel lengths
    // instead of their square. The passes need separate buffers, since blurring in place would
    // read pixels already blurred.
    blurAxis(work, pass, true);
    blurAxis(pass, work, false);
    Image out(width_, height_);
    for (std::size_t i = 0; i < count; ++i) store(work[i], &out.bytes_[i * 4]);
    return out;
}

Image Image::exposureAdjusted(double ev) const {
    Image out = *this;
    const double factor = std::exp2(ev);
    // Steps through the pixels and leaves the fourth byte, alpha, alone. With ev 1 the factor is
    // 2, so 100 becomes 200 and 200 stops at 255.
    for (std::size_t i = 0; i < out.bytes_.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            out.bytes_[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(out.bytes_[i + c] * factor, 0.0, 255.0)));
    return out;
}

namespace {

// The set remembers the names already reported, and the lock lets several threads miss at once.
// emplace() reports an insertion just the first time, which is when the line is printed.
std::optional<Image> missing(std::string_view name) {
    static base::Mutex lock;
    static std::set<std::string, std::less<>> logged;
    std::lock_guard guard(lock);
    if (logged.emplace(name).second) std::fprintf(stderr, "Image not found: \"%.*s\"\n", int(name.size()), name.data());
    return std::nullopt;
}

}  // namespace

std::optional<Image> Image::named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Any dot counts as an extension, so "icon.v2" is looked up under exactly that name, without
    // ".png" added.
    const bool hasExtension = name.find('.') != std::string_view::npos;
    const std::string file = hasExtension ? std::string(name) : std::string(name) + ".png";
    const auto path = base::Bundle::main()->pathInside(file);
    if (!path || !base::Files::exists(*path)) return missing(name);
    auto data = base::Files::readFile(*path);
    if (!data) return missing(name);
    auto image = fromData(*data);
    if (!image) return missing(name);
    // The suffix is tested without the extension, so "PlayTemplate.png" and "PlayTemplate" both
    // give a template image.
    const std::string_view stem = hasExtension ? name.substr(0, name.rfind('.')) : name;
    image->setTemplate(stem.ends_with("Template"));
    return std::move(*image);
}

}  // namespace ui
