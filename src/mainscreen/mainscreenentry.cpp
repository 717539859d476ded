#include "mainscreen/mainscreenentry.h"

#include "foundation/shell/appcontext.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/maincalendar.h"
#include "platform/navigation/navigator.h"

void installMainScreen(AppContext &app)
{
    // app outlives every page it opens: it is the program's own, or a test's fixture.
    app.makeMainScreen = [&app](const QString &accountKey) -> QWidget * {
        auto *screen = new MainCalendar(app, accountKey);
        QObject::connect(screen, &MainCalendar::loggedOut, screen, [&app, screen] {
            if (Navigator *navigator = Navigator::of(screen))
                navigator->clearTo(new WelcomePage(app));
        });
        return screen;
    };
}
