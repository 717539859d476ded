#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <functional>

class QWidget;

// Closes page with result when it is the navigator's top page; a page that
// is covered (or on no navigator) stays, so a late reply never closes the
// page above it.
void closePage(QWidget *page, const QString &result);

// What the back arrow gives the opener of a page left unchanged.
enum class LeaveUnchanged {
    NoResult, // as the navigator's own back
    Cancel,   // "cancel"
};

// The back arrow of a record screen: an unchanged page closes at once,
// otherwise askSaveBeforeLeaving, whose "ENREGISTRER" runs save.
void leavePage(QWidget *page, bool changed, std::function<void()> save,
               LeaveUnchanged unchanged = LeaveUnchanged::NoResult);

// The same, saving through target's member, when target is still there.
template <class T>
void leavePage(QWidget *page, bool changed, T *target, void (T::*save)(),
               LeaveUnchanged unchanged = LeaveUnchanged::NoResult)
{
    QPointer<T> guard(target);
    leavePage(
        page, changed,
        [guard, save] {
            if (guard)
                (guard.data()->*save)();
        },
        unchanged);
}

// The scroll area of a page's form: a field reached by Tab or Backtab comes
// into view whole (as much of it as the view holds), where the toolkit's own
// scroll shows only its text cursor, so a note box at the view's edge showed
// its first line and a field its frame cut.
class FormScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};

// A frameless, resizable FormScrollArea ("formScroll") around a form widget
// ("form"), both made under parent.
struct FormScroll {
    QScrollArea *scroll;
    QWidget *form;
};
FormScroll formScroll(QWidget *parent);
