#pragma once

#include <QString>

class QTabBar;
class QTabWidget;

// The tabs under a record page's app bar, one look on every page: purple,
// labels white at 70 %, the chosen one white over a white line.
QString pageTabsStyleSheet();
void stylePageTabs(QTabWidget *tabs);
void stylePageTabs(QTabBar *bar);
