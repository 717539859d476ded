#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The local preferences: typed accessors over QSettings with the keys and
// defaults the screens name. One shared instance for the program; tests
// install one over a file of their own.
class Preferences
{
public:
    // The application's own settings store (organisation and application name).
    Preferences();
    // A store in an INI file, for tests.
    explicit Preferences(const QString &iniPath);
    ~Preferences();

    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    // The duration field's mode: true for minutes, false for hours and
    // minutes; missing means true.
    bool isMinuteMode() const;
    void setIsMinuteMode(bool minuteMode);

    // Typed reads keep the default when the stored value is missing or not of
    // the asked type.
    bool boolValue(const QString &key, bool defaultValue) const;
    int intValue(const QString &key, int defaultValue) const;
    double doubleValue(const QString &key, double defaultValue) const;
    QString textValue(const QString &key, const QString &defaultValue = QString()) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Writes pending changes; false when the store could not be written.
    bool sync();

    static Preferences &shared();
    // Installs prefs as the shared instance (not owned); nullptr goes back
    // to the application's store.
    static void install(Preferences *prefs);

private:
    std::unique_ptr<QSettings> m_settings;
};
