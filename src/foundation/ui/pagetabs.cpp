#include "foundation/ui/pagetabs.h"

#include <QTabBar>
#include <QTabWidget>

QString pageTabsStyleSheet()
{
    return QStringLiteral("QTabBar { background: #800080; }"
                          "QTabBar::tab { color: rgba(255,255,255,179); background: #800080; min-height: 38px;"
                          " padding: 6px 18px; border: none; }"
                          "QTabBar::tab:selected { color: white; border-bottom: 2px solid white; }"
                          "QTabWidget::pane { border: none; }");
}

void stylePageTabs(QTabWidget *tabs)
{
    tabs->setStyleSheet(pageTabsStyleSheet());
    tabs->tabBar()->setDrawBase(false);
}

void stylePageTabs(QTabBar *bar)
{
    bar->setStyleSheet(pageTabsStyleSheet());
    bar->setDrawBase(false);
}
