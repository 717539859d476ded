#include "mainscreen/mainscreenentry.h"

#include "foundation/shell/appcontext.h"
#include "mainscreen/maincalendar.h"
#include "platform/navigation/navigator.h"

void installMainScreen(AppContext &app, std::function<QWidget *()> firstScreen)
{
    // app outlives every page it opens: it is the program's own, or a test's fixture.
    app.makeMainScreen = [&app, firstScreen = std::move(firstScreen)](const QString &accountKey) -> QWidget * {
        auto *screen = new MainCalendar(app, accountKey);
        QObject::connect(screen, &MainCalendar::loggedOut, screen, [screen, firstScreen] {
            if (Navigator *navigator = Navigator::of(screen))
                navigator->clearTo(firstScreen());
        });
        return screen;
    };
}
