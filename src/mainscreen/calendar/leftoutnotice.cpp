/*
 * Finds the screen's earlier notice by its object name, closes it and slides in a new one.
 */
#include "mainscreen/calendar/leftoutnotice.h"

#include <QWidget>

#include "platform/widgets/slideinbar.h"

void showLeftOutNotice(QWidget *screen, int count)
{
    const QString name = QStringLiteral("leftOutNotice");
    // Bars under other names are left alone, and so are notices no longer showing.
    for (SlideInBar *shown : screen->findChildren<SlideInBar *>(name, Qt::FindDirectChildrenOnly)) {
        if (shown->isShowing())
            shown->dismiss();
    }
    auto *bar = new SlideInBar(screen);
    bar->setObjectName(name);
    bar->setMessage(count == 1 ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                               : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(count));
    bar->showBar();
}
