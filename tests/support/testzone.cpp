// Every test program runs in one zone with daylight saving, set before main()
// and before Qt reads it, so no test sets it on its own.

#include <QByteArray>
#include <ctime>

namespace
{

const bool zoneSet = [] {
    qputenv("TZ", "America/Toronto");
    tzset();
    return true;
}();

} // namespace
