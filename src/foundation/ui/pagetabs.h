#pragma once

#include <QString>

class QLabel;
class QTabBar;
class QTabWidget;

// The tabs under a record page's app bar, one look on every page: purple,
// labels white at 70 %, the chosen one white over a white line (the
// application style sheet's "pageTabs").
void stylePageTabs(QTabWidget *tabs);
void stylePageTabs(QTabBar *bar);

// A count over a tab, hidden until given one: "badgeNoShow" (red) and
// "badgeAnnulation" (black) are the record pages' two.
QLabel *tabBadge(const QString &name, QTabBar *bar);
