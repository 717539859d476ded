/*
 * Binds a preference name to one C++ type at compile time. A PrefKey holds no stored value: read()
 * and write() work on the Preferences the caller passes, read() through the getter its
 * specialisation names, write() through one generic body and QVariant. The MainPrefs constants are
 * inline, so the sources that include the header share the same objects and the addresses in
 * hideWeekdays.
 */
#pragma once

// The main screen's display preferences: each key with its type and its
// default. Readers and writers go through these, so a key is always stored
// with the type it is read back with.

#include <QString>
#include <array>

#include "foundation/settings/preferences.h"

template <class T> struct PrefKey {
    const char *name;
    T defaultValue;

    QString key() const { return QLatin1String(name); }
    // Has no general body: a key of a type without a specialisation below compiles, but fails to
    // link once read() is called.
    T read(const Preferences &prefs) const;
    void write(Preferences &prefs, const T &value) const { prefs.setValue(key(), value); }
};

// A full specialisation is an ordinary function, so without inline it would be defined again in
// each source that includes the header.
template <> inline QString PrefKey<QString>::read(const Preferences &prefs) const
{
    return prefs.textValue(key(), defaultValue);
}
template <> inline double PrefKey<double>::read(const Preferences &prefs) const
{
    return prefs.doubleValue(key(), defaultValue);
}
template <> inline int PrefKey<int>::read(const Preferences &prefs) const
{
    return prefs.intValue(key(), defaultValue);
}
template <> inline bool PrefKey<bool>::read(const Preferences &prefs) const
{
    return prefs.boolValue(key(), defaultValue);
}

namespace MainPrefs
{

inline const PrefKey<QString> nomToiletteur{"nomToiletteur", QString()};
// The template argument picks the getter, not the literal: 14 becomes 14.0 and is read by
// doubleValue().
inline const PrefKey<double> sfCalendarFontSize{"sfCalendarFontSize", 14};
inline const PrefKey<double> sfCalendarEchelle{"sfCalendarEchelle", 15};
inline const PrefKey<double> cellHeight{"cellHeight", 35};
inline const PrefKey<bool> groupRdvWeek{"groupRdvWeek", false};
inline const PrefKey<bool> groupRdvDay{"groupRdvDay", false};
inline const PrefKey<bool> infoAbrege{"infoAbrege", false};
inline const PrefKey<QString> mapApp{"mapApp", QString()};
inline const PrefKey<QString> lastCalendarView{"lastCalendarView", QString()};
// hideWeekdays below points at these seven by weekday: hideWeekdays[2] is hideWednesday, weekday
// 3.
inline const PrefKey<bool> hideMonday{"hideMonday", false};
inline const PrefKey<bool> hideTuesday{"hideTuesday", false};
inline const PrefKey<bool> hideWednesday{"hideWednesday", false};
inline const PrefKey<bool> hideThursday{"hideThursday", false};
inline const PrefKey<bool> hideFriday{"hideFriday", false};
inline const PrefKey<bool> hideSaturday{"hideSaturday", false};
inline const PrefKey<bool> hideSunday{"hideSunday", false};
inline const PrefKey<double> pensionCellHeight{"pensionCellHeight", 35};
inline const PrefKey<double> pensionCellWidth{"pensionCellWidth", 100};
inline const PrefKey<int> pensionCellEchelle{"pensionCellEchelle", 60};
inline const PrefKey<int> pensionNbDays{"pensionNbDays", 7};
inline const PrefKey<QString> savedBackup{"savedBackup", QString()};

// Monday first: index + 1 is the weekday number (Monday 1 .. Sunday 7).
inline const std::array<const PrefKey<bool> *, 7> hideWeekdays{
    &hideMonday, &hideTuesday, &hideWednesday, &hideThursday, &hideFriday, &hideSaturday, &hideSunday};

} // namespace MainPrefs
