/*
 * Holds one program-wide set of colours, replaced as a whole by the setter and read by reference.
 */
#include "platform/widgets/widgetcolours.h"

namespace
{

WidgetColours &current()
{
    static WidgetColours colours;
    return colours;
}

} // namespace

const WidgetColours &widgetColours()
{
    return current();
}

void setWidgetColours(const WidgetColours &colours)
{
    current() = colours;
}
