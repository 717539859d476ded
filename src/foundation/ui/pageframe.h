#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QScrollArea;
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

// A frameless, resizable scroll area ("formScroll") around a form widget
// ("form"), both made under parent.
struct FormScroll {
    QScrollArea *scroll;
    QWidget *form;
};
FormScroll formScroll(QWidget *parent);
