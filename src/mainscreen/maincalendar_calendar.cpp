// Choosing a groomer and reloading the visible range of the calendar.

#include "maincalendar.h"
#include "mainpreferences.h"

#include "form.h"
#include "replycheck.h"
#include "toast.h"
#include "utils_time.h"
#include "webservice.h"

// Loads the calendar's entries for one groomer over a run of days, either when a groomer is chosen
// or when a calendar moves to other days. Both ways meet in reloadCalendar, which reads
// idToiletteur and lastViewChange, so these must be set before it is called. isRefreshing stays
// raised while a request is out, and a groomer chosen meanwhile is ignored.
void MainCalendar::onSelectToiletteuse(const QString &name)
{
    if (isRefreshing)
        return;
    nomToiletteur = name;
    qsizetype position = listToiletteur.indexOf(name);
    selectedIndex = 0;
    MainPrefs::nomToiletteur.write(Preferences::shared(), name);
    // On false the choice ends here: the name is already stored, but idToiletteur keeps its old
    // value and nothing is loaded.
    if (!setCalendarParam(name == QLatin1String("Tous")))
        return;
    if (position < 0) {
        if (listToiletteur.isEmpty()) {
            redraw();
            return;
        }
        // The stored name stays as given; the first groomer is shown.
        position = 0;
        nomToiletteur = listToiletteur.first();
    }
    // Names and ids are matched by position, so both lists must keep the same order and length.
    idToiletteur = listIdToiletteur.at(position);
    redraw();
    reloadCalendar();
}

void MainCalendar::reloadCalendar()
{
    // Without a groomer or a reported range there is nothing to ask for; the next choice or date
    // change tries again.
    if (idToiletteur == QLatin1String("-1") || !lastViewChange || lastViewChange->isEmpty())
        return;
    dateDebut = QDateTime(lastViewChange->first(), QTime(0, 0));
    const QDateTime last(lastViewChange->last(), QTime(0, 0));
    getData_fillCaseHoraire_quickLoad(dateDebut, last, idToiletteur);
}

void MainCalendar::getData_fillCaseHoraire_quickLoad(const QDateTime &first, const QDateTime &last,
                                                      const QString &groomerId)
{
    isLoading = true;
    isRefreshing = true;
    redraw();

    // Only the calendar's request carries a groomer and dates; the other script gets the license
    // alone.
    const bool calendarTab = selectedIndex == 0;
    const QString script = calendarTab ? QStringLiteral("getCaseHoraireByToiletteurV14.php") : QStringLiteral("getRappel.php");
    Form form{{QStringLiteral("license"), license}};
    if (calendarTab) {
        form.add(QStringLiteral("idToiletteur"), groomerId)
            .add(QStringLiteral("dateDebut"), getDatePart(first))
            .add(QStringLiteral("dateFin"), getDatePart(last));
    }
    post(script, form, [this](const ServiceReply &reply) {
        auto failed = [this](const QString &why) {
            textToast(this, lastIdCaseHoraire + QLatin1Char(' ') + why);
            isLoading = false;
            isOffline = true;
            redraw();
        };
        const auto records = lenientLoad<CaseHoraire>(reply);
        if (!records) {
            failed(records.errorText());
        } else {
            isOffline = false;
            isLoading = false;
            isRefreshing = false;
            redraw();
            QList<CaseHoraire> shown = *records;
            // Id 1001 takes the entries of every groomer, any other id only its own. They go into
            // a copy, so the loaded records stay as they came.
            for (const CaseHoraire &dispo : listDispo) {
                if (idToiletteur == QLatin1String("1001") || dispo.idToiletteur == idToiletteur)
                    shown.append(dispo);
            }
            const Result<bool> built = fillCalendarFromListCaseHoraire(shown, true);
            if (!built)
                failed(built.errorText());
        }
        // Success and failure both end here. The failure path leaves isRefreshing raised, so
        // without this reset no groomer could be chosen again.
        isLoading = false;
        isRefreshing = false;
        redraw();
    });
}

void MainCalendar::onCalendarDateChanged(const QList<QDate> &visibleDates, ScheduleController *controller)
{
    if (idToiletteur == QLatin1String("1001") && controller) {
        // "Tous": every groomer's calendar follows the one that moved.
        for (qsizetype i = 0; i + 1 < listToiletteur.size() && i < listControllerToiletteur.size(); ++i) {
            ScheduleController *other = listControllerToiletteur.at(i);
            if (other == controller || other->displayDate() == controller->displayDate())
                continue;
            other->setDisplayDate(controller->displayDate());
            const QDateTime selected = controller->selectedDate();
            const QDateTime current = other->selectedDate();
            // Whole minutes are compared: 10:15:05 and 10:15:40 count as equal and the selection
            // is left alone.
            const bool sameMinute = selected.isValid() && current.isValid()
                                    && selected.toSecsSinceEpoch() / 60 == current.toSecsSinceEpoch() / 60;
            if (!sameMinute)
                other->setSelectedDate(selected);
        }
    }
    // Kept even when the reload returns early, so a groomer chosen later finds the range.
    lastViewChange = visibleDates;
    reloadCalendar();
}
