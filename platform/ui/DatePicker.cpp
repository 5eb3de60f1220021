/*
 * Paints the date picker as a filled box, an optional bezel and the date as text, then notes the
 * date in seconds since 1970, which unlike the text does not depend on the machine's time zone.
 */
#include "ui/DatePicker.h"

#include "base/DateFormatter.h"
#include "base/TimeZone.h"

namespace ui {

void DatePicker::drawRect(GraphicsContext& context, const Rect&) {
    context.fillRect(bounds(), background_);
    if (bezeled_) context.strokeRect(bounds(), Color{0.7, 0.7, 0.7, 1});
    base::DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(base::TimeZone::systemTimeZone());
    // A copy, so white text on the dark gray background leaves the control's own attributes as
    // they were.
    TextAttributes attributes = textAttributes();
    if (background_ == Color::darkGrayColor()) attributes.foreground = Color::white();
    context.drawText(formatter.stringFromDate(date_), {bounds().x + 4, bounds().y + 2, bounds().width - 8, bounds().height - 4}, attributes);
    context.note("date " + formatNumber(date_.timeIntervalSince1970()));
}

}  // namespace ui
