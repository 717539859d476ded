/*
 * Keeps preferences in a QSettings and turns what it gives back into the asked type, or into the
 * caller's default. The file-level pointer decides what shared() returns: the installed object
 * while there is one, otherwise an application-wide one made when first needed.
 */
#include "foundation/settings/preferences.h"

#include <QSettings>

namespace
{
Preferences *installed = nullptr;
const QString minuteModeKey = QStringLiteral("isMinuteMode");
} // namespace

// QSettings takes the organisation and application names as they are now, so they must be set
// before shared() first builds this object.
Preferences::Preferences() : m_settings(std::make_unique<QSettings>())
{
}

Preferences::Preferences(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

Preferences::~Preferences()
{
    // Keeps shared() from returning a destroyed object; a different store installed since then
    // stays in place.
    if (installed == this)
        installed = nullptr;
}

bool Preferences::isMinuteMode() const
{
    return boolValue(minuteModeKey, true);
}

void Preferences::setIsMinuteMode(bool minuteMode)
{
    setValue(minuteModeKey, minuteMode);
}

bool Preferences::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant value = m_settings->value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // INI files give text back.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    // Missing or unknown text ends here: " True " and "1" were accepted above, "yes" gives the
    // default.
    return defaultValue;
}

int Preferences::intValue(const QString &key, int defaultValue) const
{
    bool ok = false;
    // ok is false for a missing key and for text such as "35px", while a stored 0 is kept as 0.
    const int value = m_settings->value(key).toInt(&ok);
    return ok ? value : defaultValue;
}

double Preferences::doubleValue(const QString &key, double defaultValue) const
{
    bool ok = false;
    const double value = m_settings->value(key).toDouble(&ok);
    return ok ? value : defaultValue;
}

QString Preferences::textValue(const QString &key, const QString &defaultValue) const
{
    const QVariant value = m_settings->value(key);
    // Tests presence, not emptiness: a stored empty text comes back empty instead of as the
    // default.
    return value.isValid() ? value.toString() : defaultValue;
}

bool Preferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void Preferences::remove(const QString &key)
{
    m_settings->remove(key);
}

bool Preferences::sync()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

Preferences &Preferences::shared()
{
    if (installed)
        return *installed;
    // Built on the first call that finds nothing installed, so a store installed before that keeps
    // the application's own from being opened.
    static Preferences application;
    return application;
}

void Preferences::install(Preferences *prefs)
{
    installed = prefs;
}
