#pragma once

#include <string>
#include <vector>

#include "ui/AffineTransform.h"
#include "ui/AttributedString.h"
#include "ui/BezierPath.h"
#include "ui/Color.h"
#include "ui/Rect.h"

namespace ui {

class Image;

// "%g" of a number, as the screen and the recorder write coordinates.
std::string formatNumber(double v);
// "{x, y, w, h}".
std::string formatRect(const Rect& r);

// The drawing recorder: views draw into it and tests read what was drawn, one line per operation, in
// the coordinates of the view that display() was called on:
//   fill {x, y, w, h} #RRGGBBAA          stroke {x, y, w, h} #RRGGBBAA width 1
//   fill path <path> #RRGGBBAA           stroke path <path> #RRGGBBAA width 1
//   image "name" {x, y, w, h} opacity 1  text "…" {x, y, w, h} System 13 #RRGGBBAA
//   three-part "start" "middle" "end" {x, y, w, h} opacity 1 [vertical] [flipped]
// Under a transform that is more than a translation, rectangles are drawn as the paths of their turned
// corners, and images and text are placed in the bounds of their turned rectangles.
class GraphicsContext {
public:
    // Receives each operation as it is recorded, in the same coordinates (a desktop backend paints with it).
    class Painter {
    public:
        virtual ~Painter() = default;
        virtual void fillRect(const Rect& rect, const Color& color) = 0;
        virtual void strokeRect(const Rect& rect, const Color& color, double lineWidth) = 0;
        // The path's points are moved by offset.
        virtual void fillPath(const BezierPath& path, Point offset, const Color& color) = 0;
        virtual void strokePath(const BezierPath& path, Point offset, const Color& color) = 0;
        virtual void drawImage(const std::string& name, const Rect& rect, double opacity) = 0;
        virtual void drawImage(const Image&, const Rect&, double /*opacity*/) {}
        virtual void drawText(const AttributedString& text, const Rect& rect) = 0;
    };
    GraphicsContext() = default;
    explicit GraphicsContext(Painter* painter) : painter_(painter) {}

    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, const Color& color, double lineWidth = 1);
    void fillPath(const BezierPath& path, const Color& color);
    void strokePath(const BezierPath& path, const Color& color);
    void drawImage(const std::string& name, const Rect& rect, double opacity = 1);
    // An image held in memory, recorded as "image WxH {x, y, w, h}".
    void drawImage(const Image& image, const Rect& rect, double opacity = 1);
    // Caps at both ends and a middle image stretched between them, across rect (down it when vertical).
    // A painter gets the three images, each cap as long as the rect is thick (at most half its length).
    void drawThreePartImage(const Rect& rect, const std::string& start, const std::string& middle,
                            const std::string& end, bool vertical = false, double opacity = 1, bool flipped = false);
    void drawText(const AttributedString& text, const Rect& rect);
    void drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes = {});
    // A free-form line, for drawing that has no operation of its own (the status bar's background).
    void note(std::string line) { lines_.push_back(std::move(line)); }

    // The current transform: offsets later operations (views' origins while displaying a hierarchy) and
    // turns them.
    void translate(double dx, double dy) { state_.transform.translate(dx, dy); }
    void rotate(double radians) { state_.transform.rotate(radians); }
    const AffineTransform& currentTransform() const { return state_.transform; }
    Point offset() const { return {state_.transform.tx, state_.transform.ty}; }
    // Keeps the transform and the current path until the matching restore.
    void saveGState() { saved_.push_back(state_); }
    void restoreGState();

    // The current path, held in the coordinates of the recording (transformed as it is added). Filling or
    // stroking it draws it and empties it.
    void beginPath() { state_.path = BezierPath(); }
    void addPath(const BezierPath& path);
    const BezierPath& currentPath() const { return state_.path; }
    void fillCurrentPath(const Color& color);
    void strokeCurrentPath(const Color& color);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    struct State {
        AffineTransform transform;
        BezierPath path;
    };
    Rect moved(const Rect& r) const { return state_.transform.applyToBounds(r); }
    BezierPath transformed(const BezierPath& path) const;
    // A path already in the recording's coordinates.
    void fillDevicePath(const BezierPath& path, const Color& color);
    void strokeDevicePath(const BezierPath& path, const Color& color);
    std::vector<std::string> lines_;
    Painter* painter_ = nullptr;
    State state_;
    std::vector<State> saved_;
};

}  // namespace ui
