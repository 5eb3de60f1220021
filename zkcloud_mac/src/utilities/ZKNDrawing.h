#pragma once

#include "ui/BezierPath.h"
#include "ui/Color.h"
#include "ui/GraphicsContext.h"
#include "ui/Rect.h"

// A path holding the rectangle.
ui::BezierPath CreateRectPath(const ui::Rect& rect);
// The rectangle with corners of oval width by oval height; the plain rectangle when either is zero.
ui::BezierPath CreateRoundedRectPath(const ui::Rect& rect, double ovalWidth, double ovalHeight);
// Adds the rounded rectangle to the context's current path.
void addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight);
// Moves the context's origin by half the rectangle's width and height, then turns it by degrees (the origin
// is not moved back).
void rotateAboutCenter(ui::GraphicsContext& context, const ui::Rect& rect, double degrees);
// Each begins a new current path holding the rounded rectangle and fills / strokes it.
// The context records what is drawn with the colour it is drawn in.
void fillRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                     const ui::Color& color);
void strokeRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                       const ui::Color& color);
void frameRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color);
void paintRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color);
