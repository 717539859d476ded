/*
 * Holds one duration as text in m_total and edits it through three line edits on two stacked
 * pages, plain minutes or hours beside minutes. Typing on the first page stores the text as it is;
 * typing on the second recomputes the total and copies it to the first. The page shown follows the
 * attached DureeMode, and is the minutes page without one. A unit button first converts the
 * fields, then changes the mode, then saves it to the preferences and to a cache that fields built
 * later start from.
 */
#include "foundation/ui/dureefield.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "foundation/settings/preferences.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

namespace
{

// Empty until the first field is built. saveMode overwrites it, so a field built after a switch
// opens in the new mode without asking the preferences again.
std::optional<bool> storedMode;

bool loadModeOnce()
{
    if (!storedMode)
        storedMode = Preferences::shared().isMinuteMode();
    return *storedMode;
}

// A typed count: blank is 0, anything else must read as a whole number.
std::optional<int> typedCount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // toInt also takes a sign, so "-5" reads as -5, while "1h" or a number too large for an int
    // gives nullopt.
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Unreadable text counts as 0 here, so a caller that must tell letters from zero goes through
// keepUnreadableTotal first.
int asInt(const QString &text)
{
    return typedCount(text).value_or(0);
}

QString twoDigits(int value)
{
    // Two is the least width, not the greatest: 5 gives "05", 120 stays "120".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QWidget *labelled(const QString &caption, QLineEdit *edit, QToolButton *unit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto *label = plainLabel(caption, box);
    Theme::setLook(label, "caption");
    label->setBuddy(edit);
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(edit, 1);
    if (unit)
        row->addWidget(unit);
    column->addLayout(row);
    return box;
}

} // namespace

DureeMode::DureeMode(bool minuteMode, QObject *parent) : QObject(parent), m_minuteMode(minuteMode)
{
}

void DureeMode::setMinuteMode(bool minuteMode)
{
    // Setting the same mode again emits nothing, so the fields sharing it are not refreshed for no
    // reason.
    if (minuteMode == m_minuteMode)
        return;
    // Stored before the signal, because the fields that receive it read isMinuteMode() instead of
    // the argument.
    m_minuteMode = minuteMode;
    emit changed(minuteMode);
}

void DureeField::forgetStoredMode()
{
    storedMode.reset();
}

DureeField::DureeField(const QString &label, DureeMode *modeNotifier, QWidget *parent)
    : QWidget(parent), m_label(label), m_pages(new QStackedLayout(this)), m_minutesOnly(new QLineEdit(this)),
      m_hours(new QLineEdit(this)), m_minutes(new QLineEdit(this)), m_toHours(new QToolButton(this)),
      m_toMinutes(new QToolButton(this))
{
    m_minutesOnly->setObjectName(QStringLiteral("dureeMinutesOnly"));
    m_hours->setObjectName(QStringLiteral("dureeHours"));
    m_hours->setAlignment(Qt::AlignRight);
    m_minutes->setObjectName(QStringLiteral("dureeMinutes"));
    m_toHours->setObjectName(QStringLiteral("dureeToHours"));
    m_toHours->setText(QStringLiteral("min"));
    m_toMinutes->setObjectName(QStringLiteral("dureeToMinutes"));
    m_toMinutes->setText(QStringLiteral("h:m"));
    for (QLineEdit *edit : {m_minutesOnly, m_hours, m_minutes}) {
        Theme::setLook(edit, "outlinedField");
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        edit->installEventFilter(this);
    }
    for (QToolButton *unit : {m_toHours, m_toMinutes}) {
        Theme::setLook(unit, "unitButton");
        unit->setCursor(Qt::PointingHandCursor);
    }

    auto *minutesPage = labelled(label, m_minutesOnly, m_toHours, this);
    auto *hoursPage = new QWidget(this);
    auto *row = new QHBoxLayout(hoursPage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(labelled(QStringLiteral("h"), m_hours, nullptr, hoursPage), 2);
    row->addWidget(labelled(QStringLiteral("min"), m_minutes, m_toMinutes, hoursPage), 3);
    // The order fixes the page numbers that showMode uses: 0 for minutes, 1 for hours and minutes.
    m_pages->addWidget(minutesPage);
    m_pages->addWidget(hoursPage);

    // textEdited comes only from the user's typing, so the setText calls that copy values between
    // the pages do not come back here.
    connect(m_minutesOnly, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_total = text;
        notifyChanged();
    });
    connect(m_hours, &QLineEdit::textEdited, this, &DureeField::syncToMinutes);
    connect(m_minutes, &QLineEdit::textEdited, this, &DureeField::syncToMinutes);

    connect(m_toHours, &QToolButton::clicked, this, [this] { switchMode(false); });
    connect(m_toMinutes, &QToolButton::clicked, this, [this] { switchMode(true); });

    syncFromMinutes();
    // Attached before loadMode, which writes the stored mode into it: building a field replaces
    // the mode its DureeMode was created with.
    setModeNotifier(modeNotifier);
    loadMode();
}

DureeField::~DureeField() = default;

void DureeField::setModeNotifier(DureeMode *modeNotifier)
{
    if (m_mode)
        disconnect(m_mode, nullptr, this, nullptr);
    // Not owned: the DureeMode must stay alive for as long as it is set here.
    m_mode = modeNotifier;
    if (m_mode)
        connect(m_mode, &DureeMode::changed, this, &DureeField::onModeChangedExternally);
    onModeChangedExternally();
}

void DureeField::setText(const QString &minutes)
{
    m_total = minutes;
    m_minutesOnly->setText(minutes);
    // On the minutes page the hours page may be left behind; it is filled again from the total
    // when the mode changes.
    if (m_mode && !m_mode->isMinuteMode())
        syncFromMinutes();
}

// Minutes to hours and minutes shows the total split; back to minutes first
// corrects what was typed.
void DureeField::switchMode(bool toMinuteMode)
{
    // The conversion comes before the mode change, which shows the other page at once through the
    // changed signal. Without a DureeMode the choice is only saved and the minutes page stays.
    if (toMinuteMode)
        normalizeHoursMinutes();
    else
        syncFromMinutes();
    if (m_mode)
        m_mode->setMinuteMode(toMinuteMode);
    saveMode(toMinuteMode);
    // By now the mode has changed, so a focus lost by the hours or minutes field on the way back
    // to minutes does not correct the fields a second time.
    if (QWidget *focused = window()->focusWidget())
        focused->clearFocus();
}

void DureeField::loadMode()
{
    const bool minuteMode = loadModeOnce();
    if (m_mode)
        m_mode->setMinuteMode(minuteMode);
    if (!minuteMode)
        syncFromMinutes();
    showMode();
}

void DureeField::saveMode(bool minuteMode)
{
    Preferences &prefs = Preferences::shared();
    prefs.setIsMinuteMode(minuteMode);
    prefs.sync();
    storedMode = minuteMode;
}

// A total of 125 shows as "2" and "05". m_total itself is not touched, so one that does not read
// as a number shows as "0" and "00" while text() still returns it.
void DureeField::syncFromMinutes()
{
    const int total = asInt(m_total);
    m_hours->setText(QString::number(total / 60));
    m_minutes->setText(twoDigits(total % 60));
}

// Leaves both fields as typed, so nothing moves under the cursor: 1 and 75 give a total of 135 and
// stay 1 and 75 until normalizeHoursMinutes runs.
void DureeField::syncToMinutes()
{
    if (keepUnreadableTotal())
        return;
    const int hours = asInt(m_hours->text());
    const int minutes = asInt(m_minutes->text());
    m_total = QString::number(hours * 60 + minutes);
    m_minutesOnly->setText(m_total);
    notifyChanged();
}

bool DureeField::keepUnreadableTotal()
{
    // Letters in either field are not 0 minutes: the total keeps what was
    // typed, so the form's number check refuses it.
    if (typedCount(m_hours->text()) && typedCount(m_minutes->text()))
        return false;
    // The " h " in the middle keeps the result from ever reading as a number: "a" and "05" give "a
    // h 05". The signal goes out here, so callers return at once when this gives true.
    m_total = m_hours->text() + QStringLiteral(" h ") + m_minutes->text();
    m_minutesOnly->setText(m_total);
    notifyChanged();
    return true;
}

void DureeField::normalizeHoursMinutes()
{
    if (keepUnreadableTotal())
        return;
    // Typed negatives become 0. The rest is carried over: 1 and 75 end as "2" and "15" with a
    // total of 135.
    int hours = qMax(0, asInt(m_hours->text()));
    int minutes = qMax(0, asInt(m_minutes->text()));
    hours += minutes / 60;
    minutes %= 60;
    m_hours->setText(QString::number(hours));
    m_minutes->setText(twoDigits(minutes));
    m_total = QString::number(hours * 60 + minutes);
    m_minutesOnly->setText(m_total);
    notifyChanged();
}

void DureeField::notifyChanged()
{
    emit changed();
}

void DureeField::showMode()
{
    const bool minuteMode = !m_mode || m_mode->isMinuteMode();
    m_pages->setCurrentIndex(minuteMode ? 0 : 1);
}

// Runs for the field's own switches too. Only the hours page needs filling, since m_minutesOnly is
// given each new total as it is set.
void DureeField::onModeChangedExternally()
{
    if (m_mode && !m_mode->isMinuteMode())
        syncFromMinutes();
    showMode();
}

bool DureeField::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease:
        // After the click has placed the cursor.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        break;
    case QEvent::FocusOut:
        // Corrected only when the user leaves the field, because doing it at each key would
        // rewrite the text being typed.
        if ((edit == m_hours || edit == m_minutes) && m_mode && !m_mode->isMinuteMode())
            normalizeHoursMinutes();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
