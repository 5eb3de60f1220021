#pragma once

#include "ui/BezierPath.h"
#include "ui/Color.h"
#include "ui/GraphicsContext.h"
#include "ui/Rect.h"

// A path holding the rectangle.
ui::BezierPath CreateRectPath(const ui::Rect& rect);
// The rectangle with corners of oval width by oval height; the plain rectangle when either is zero.
ui::BezierPath CreateRoundedRectPath(const ui::Rect& rect, double ovalWidth, double ovalHeight);
// The context records what is drawn with the colour it is drawn in.
void fillRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                     const ui::Color& color);
void strokeRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                       const ui::Color& color);
void frameRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color);
void paintRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color);
