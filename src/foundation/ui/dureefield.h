#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

// The display mode shared by the duration fields of one screen: true for
// minutes, false for hours and minutes. Every field sharing it follows a
// switch made in any of them.
class DureeMode : public QObject
{
    Q_OBJECT
public:
    explicit DureeMode(bool minuteMode = true, QObject *parent = nullptr);

    bool isMinuteMode() const { return m_minuteMode; }
    void setMinuteMode(bool minuteMode);

signals:
    void changed(bool minuteMode);

private:
    bool m_minuteMode;
};

// The duration entry. The total travels as whole minutes in text (text(),
// setText()); the user sees one minutes field, or an hours field beside a
// minutes field, and switches by clicking the unit at the end ("min" or
// "h:m"). The mode is stored in the preference "isMinuteMode", read once per
// run by the first field, and applied to later fields.
//
// changed() is emitted after each edit in either mode, after each focus loss
// of the hours or minutes field, and after a switch back to minutes mode;
// never for setText().
class DureeField : public QWidget
{
    Q_OBJECT
public:
    DureeField(const QString &label, DureeMode *modeNotifier, QWidget *parent = nullptr);
    ~DureeField() override;

    QString text() const { return m_total; }
    // The caller's change of the total: shown at once, changed() not emitted.
    void setText(const QString &minutes);
    void setModeNotifier(DureeMode *modeNotifier);
    DureeMode *modeNotifier() const { return m_mode; }

    QLineEdit *minutesModeField() const { return m_minutesOnly; }
    QLineEdit *hoursField() const { return m_hours; }
    QLineEdit *minutesField() const { return m_minutes; }
    QToolButton *toHoursButton() const { return m_toHours; }
    QToolButton *toMinutesButton() const { return m_toMinutes; }

    // Forgets the mode read from the preferences, as at the start of a run.
    static void forgetStoredMode();

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchMode(bool toMinuteMode);
    void loadMode();
    void saveMode(bool minuteMode);
    void syncFromMinutes();
    void syncToMinutes();
    void normalizeHoursMinutes();
    // Whether hours or minutes hold letters; the total then keeps the text.
    bool keepUnreadableTotal();
    void notifyChanged();
    void showMode();
    void onModeChangedExternally();

    QString m_total;
    QString m_label;
    DureeMode *m_mode = nullptr;
    QStackedLayout *m_pages;
    QLineEdit *m_minutesOnly;
    QLineEdit *m_hours;
    QLineEdit *m_minutes;
    QToolButton *m_toHours;
    QToolButton *m_toMinutes;
};
