/*
 * Gives tab bars and their count badges named looks from the theme; the QTabWidget overload styles
 * the widget, then passes its bar to the QTabBar overload.
 */
#include "foundation/ui/pagetabs.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "foundation/ui/theme.h"

void stylePageTabs(QTabWidget *tabs)
{
    Theme::setLook(tabs, "pageTabs");
    stylePageTabs(tabs->tabBar());
}

void stylePageTabs(QTabBar *bar)
{
    Theme::setLook(bar, "pageTabs");
    bar->setDrawBase(false);
}

QLabel *tabBadge(const QString &name, QTabBar *bar)
{
    auto *label = new QLabel(bar);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    Theme::setLook(label, "tabBadge");
    label->hide();
    return label;
}
