// The "Tous" week: ten calendars side by side, 3,000 entries in all. The
// entries are built by the main screen's entry builder from slots decoded
// from a JSON reply, then drawn by ScheduleView (one painted widget per
// calendar, the main screen's tiles) and, in the same run, as one QWidget per
// entry. Each is a window shown as the program shows it: on the X screen
// when run under X (its size needs a screen of 1920x1080), offscreen
// otherwise; a frame lasts from what causes it to the window painted.
//
//   bench_scheduler [--no-goal] [entries=3000] [calendars=10] [rounds=5]
//
// Prints the time to build the entries from the decoded slots, the first
// paint and the repaint of the calendar area, each as its worst frame with
// the UI thread's own CPU time in it and the median, the memory each way
// holds, and whether the goals hold: the worst first paint and the worst
// repaint under one 60 Hz frame, and the worst of each at least ten times
// faster than the median of one widget per entry. Exits 1 when one is
// missed; --no-goal only reports.

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <malloc.h>

#include "foundation/text/fixedwords.h"
#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendarentries.h"
#include "mainscreen/calendar/calendartile.h"
#include "platform/scheduler/scheduledatasource.h"
#include "platform/scheduler/schedulelayout.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/system/processstart.h"
#include "support/benchscreen.h"

namespace
{

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr double frameMs = 1000.0 / 60.0;
constexpr double firstHour = 7.5;
constexpr double lastHour = 20.0;
const QDate weekStart(2024, 5, 12); // a Sunday

long rssKiB()
{
    return bench::statusKiB("VmRSS:");
}

long peakKiB()
{
    return bench::statusKiB("VmHWM:");
}

// ---- entries ---------------------------------------------------------------
//
// A reply of the week for every groomer, as the calendar load receives it:
// per groomer and day a lunch and one cancelled appointment (merged into the
// day's cancellation entry), the rest appointments of 15 to 90 minutes. Every
// slot gives one entry, so `total` slots give `total` entries.
QByteArray weekReply(int total, const QStringList &toiletteurs)
{
    QRandomGenerator rng(42);
    const QStringList first = {QStringLiteral("Marie"), QStringLiteral("Éric"), QStringLiteral("Geneviève"),
                               QStringLiteral("Luc"), QStringLiteral("Chantal")};
    const QStringList last = {QStringLiteral("Côté"), QStringLiteral("Bélanger"), QStringLiteral("Tremblay"),
                              QStringLiteral("Lévesque"), QStringLiteral("Gagnon")};
    const QStringList pets = {QStringLiteral("Filou"), QStringLiteral("Moka"), QStringLiteral("Ti-Loup"),
                              QStringLiteral("Praline")};
    const QStringList races = {QStringLiteral("Caniche"), QStringLiteral("Shih Tzu"), QStringLiteral("Husky"),
                               QStringLiteral("Bichon")};
    const QStringList services = {QStringLiteral("BAIN"), QStringLiteral("COUPE"), QStringLiteral("GRIF")};
    const QStringList colours = {QStringLiteral("#E91E63"), QStringLiteral("#3F51B5"), QStringLiteral("#009688"),
                                 QStringLiteral("#FF9800"), QStringLiteral("#795548")};
    const int calendars = int(toiletteurs.size());
    const int fixedPerDay = 2 * calendars; // a lunch and a cancellation per groomer
    const int caseHoraires = std::max(0, total - 7 * fixedPerDay);
    const int slotsPerDay = int((lastHour - firstHour) * 4); // quarter hours

    QByteArray json = "[";
    int id = 1000;
    auto add = [&](CaseHoraire c, int toiletteur, QDate day) {
        c.setIdCaseHoraire(QString::number(++id));
        c.setDateJour(day.toString(Qt::ISODate));
        c.setPrenomToiletteur(toiletteurs[toiletteur]);
        c.setIdToiletteur(QString::number(11 + toiletteur));
        if (json.size() > 1)
            json += ',';
        json += c.toJsonText();
    };
    auto caseHoraire = [&](int i, const QString &status, double start, double hours) {
        CaseHoraire c;
        c.setTypeCase(QStringLiteral("1"));
        c.setIdStatut(status);
        c.setIdClient(QString::number(100 + i % 25));
        c.setPrenomClient(first[i % 5]);
        c.setNomClient(last[(i / 5) % 5]);
        c.setNomAnimal(pets[i % 4]);
        c.setNomFr(races[i % 4]);
        c.setCodeSoins(services[i % 3]);
        c.setCouleur(colours[i % 5]);
        c.setHreDebut(QString::number(start));
        c.setHreFin(QString::number(start + hours));
        c.setTel(QStringLiteral("450555%1").arg(1000 + i % 9000));
        c.setTelCell(c.tel());
        c.setPrixFinal(QStringLiteral("45.00"));
        c.setPrixAvTx(QStringLiteral("51.74"));
        c.setBorderColor(i % 17 == 0 ? QStringLiteral("#FFA500") : QString());
        return c;
    };
    for (int d = 0; d < 7 && total > 0; ++d) {
        for (int g = 0; g < calendars; ++g) {
            CaseHoraire lunch;
            lunch.setTypeCase(QStringLiteral("-3"));
            lunch.setIdStatut(QStringLiteral("1"));
            lunch.setHreDebut(QStringLiteral("12"));
            lunch.setHreFin(QStringLiteral("13"));
            lunch.setDescFr(QStringLiteral("Dîner"));
            lunch.setCouleur(QStringLiteral("#DDDDDD"));
            add(lunch, g, weekStart.addDays(d));
            add(caseHoraire(d * calendars + g, QStringLiteral("99"), 9, 1), g, weekStart.addDays(d));
        }
    }
    for (int i = 0; i < caseHoraires; ++i) {
        const int slot = int(rng.bounded(slotsPerDay - 2));
        const double hours = 0.25 * (1 + int(rng.bounded(6)));
        add(caseHoraire(i, i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("3"), firstHour + slot * 0.25, hours),
            i % calendars, weekStart.addDays((i / calendars) % 7));
    }
    json += ']';
    return json;
}

QList<StatutInfo> statuses()
{
    QList<StatutInfo> list;
    for (const char *id : {"1", "3", "99", "101", "102"}) {
        StatutInfo st;
        st.setIdStatut(QLatin1String(id));
        st.setCouleur(QStringLiteral("#90BE6D"));
        list.append(st);
    }
    return list;
}

// What the main screen does with a decoded reply: one shared slot each, then
// the entry builder.
Result<CalendarEntries> buildEntries(const QList<CaseHoraire> &decoded, const EntryBuilderSettings &settings)
{
    SlotList slotList;
    slotList.reserve(decoded.size());
    for (const CaseHoraire &slot : decoded)
        slotList.append(std::make_shared<CaseHoraire>(slot));
    return buildCalendarEntries(slotList, settings);
}

// The same entries for the widget-per-entry drawing.
QList<QList<ScheduleEntry>> plainEntries(const QList<EntryList> &columns)
{
    QList<QList<ScheduleEntry>> out;
    for (const EntryList &column : columns) {
        QList<ScheduleEntry> plain;
        for (const CalendarCaseHoraire &e : column)
            plain.append(ScheduleEntry{e.from, e.fin, e.texte, e.couleurFond, e.journeeEntiere, {}});
        out.append(plain);
    }
    return out;
}

ScheduleStyle tousStyle()
{
    // Sizes of the "Tous" calendars at the default font size of 14.
    const qreal fontSize = 14;
    ScheduleStyle s;
    s.headerHeight = fontSize * 2;
    s.viewHeaderHeight = fontSize * 4;
    s.timeRulerWidth = fontSize * 4;
    QFont f;
    f.setPixelSize(int(fontSize));
    s.headerFont = s.dateFont = s.timeLabelFont = f;
    QFont dayName = f;
    dayName.setPixelSize(int(fontSize + 2));
    s.dayNameFont = dayName;
    QFont entry = f;
    entry.setPixelSize(int(fontSize + 1));
    s.entryFont = entry;
    return s;
}

// ---- ScheduleView ------------------------------------------------------------

struct ViewScene {
    std::unique_ptr<QWidget> window;
    QList<CalendarCaseHoraireDataSource *> sources;
    QList<ScheduleView *> views;
};

ViewScene makeViewScene(int calendars)
{
    ViewScene scene;
    scene.window = std::make_unique<QWidget>();
    auto *row = new QHBoxLayout(scene.window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int c = 0; c < calendars; ++c) {
        auto *view = new ScheduleView(scene.window.get());
        view->setScheduleStyle(tousStyle());
        view->setHours(firstHour, lastHour);
        view->setTimeInterval(15);
        view->setTimeSlotHeight(-1); // the "Tous" calendars fit their hours
        view->setNonWorkingDays({});
        view->controller()->setView(ScheduleViewKind::Week);
        view->controller()->setDisplayDate(QDateTime(weekStart.addDays(3), QTime(12, 0)));
        auto *source = new CalendarCaseHoraireDataSource({}, {}, view);
        // The main screen's tile: fill, border, inner margin, text.
        view->setTilePainter([source](QPainter &p, const ScheduleTile &tile) {
            caseHoraireBuilder(p, tile, source->entry(tile.entry));
        });
        view->setDataSource(source);
        scene.sources << source;
        scene.views << view;
        row->addWidget(view);
    }
    scene.window->resize(screenWidth, screenHeight);
    return scene;
}

// ---- one widget per entry ----------------------------------------------------

// The same tiles, each a QLabel placed where the view would draw it.
std::unique_ptr<QWidget> makeWidgetScene(const QList<QList<ScheduleEntry>> &entries)
{
    auto window = std::make_unique<QWidget>();
    window->resize(screenWidth, screenHeight);
    const ScheduleStyle style = tousStyle();
    const int calendars = int(entries.size());
    const qreal calendarWidth = qreal(screenWidth) / calendars;
    const qreal column = (calendarWidth - style.timeRulerWidth) / 7;
    const qreal allDayTop = style.headerHeight + style.viewHeaderHeight;
    const qreal bodyTop = allDayTop + style.allDayRowHeight;
    const double firstMinute = firstHour * 60;
    const double lastMinute = lastHour * 60;
    const qreal perMinute = (screenHeight - bodyTop) / (lastMinute - firstMinute);
    for (int c = 0; c < calendars; ++c) {
        auto *calendar = new QWidget(window.get());
        calendar->setGeometry(QRectF(c * calendarWidth, 0, calendarWidth, screenHeight).toRect());
        ScheduleEntryList source;
        source.setEntries(entries[c]);
        ScheduleDayIndex index;
        index.rebuild(&source, 15);
        auto addLabel = [&](int entry, const QRectF &rect) {
            auto *label = new QLabel(source.subject(entry), calendar);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setFont(style.entryFont);
            label->setAutoFillBackground(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, source.colour(entry));
            palette.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(palette);
            label->setContentsMargins(2, 2, 2, 2);
            label->setGeometry(rect.toRect());
        };
        for (int d = 0; d < 7; ++d) {
            const QDate day = weekStart.addDays(d);
            const qreal x = style.timeRulerWidth + d * column;
            QVector<ScheduleSegment> segments =
                scheduleDaySegments(source, index.timed(day), day, firstMinute, lastMinute, 15);
            scheduleSideBySide(segments);
            for (const ScheduleSegment &s : segments) {
                const qreal w = column / s.columns;
                addLabel(s.entry, QRectF(x + s.column * w, bodyTop + (s.start - firstMinute) * perMinute, w - 1,
                                         (s.end - s.start) * perMinute - 1));
            }
            int lanes = 0;
            for (const ScheduleAllDaySpan &span : scheduleAllDayLanes(source, index, {day}, &lanes))
                addLabel(span.entry, QRectF(x, allDayTop + span.lane * style.allDayRowHeight, column - 1,
                                            style.allDayRowHeight - 1));
        }
    }
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess(); // as the program's main() does
    bench::choosePlatform();
    bench::Goals goals(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args[1].toInt() : 3000;
    const int calendars = args.size() > 2 ? std::max(1, args[2].toInt()) : 10;
    const int rounds = args.size() > 3 ? std::max(1, args[3].toInt()) : 5;
    const int repaints = 20;

    QList<ToiletteurInfo> toiletteurs;
    for (int c = 0; c < calendars; ++c) {
        ToiletteurInfo t;
        t.setPrenomToiletteur(QStringLiteral("Toiletteur %1").arg(c + 1));
        t.setIdToiletteur(QString::number(11 + c)); // as the reply's slots carry them
        toiletteurs.append(t);
    }
    EntryBuilderSettings settings;
    settings.view = ScheduleViewKind::Week;
    settings.tous = true;
    settings.toiletteurs = Toiletteurs(toiletteurs);
    settings.startHour = firstHour;
    settings.endHour = lastHour;
    settings.timeInterval = 15;
    settings.listStatut = statuses();

    // The reply decoded once, as the load does before it builds the entries.
    const QByteArray reply = weekReply(total, settings.toiletteurs.prenoms());
    const Result<QList<CaseHoraire>> decoded = CaseHoraire::listFromJson(reply);
    if (!decoded) {
        std::fprintf(stderr, "the reply does not decode: %s\n", qPrintable(decoded.errorText()));
        return 1;
    }
    bench::Frames building;
    QList<EntryList> built;
    for (int r = 0; r < std::max(rounds, 5); ++r) {
        bench::FrameTimer timer;
        Result<CalendarEntries> entries = buildEntries(*decoded, settings);
        building.add(timer.elapsed());
        if (!entries) {
            std::fprintf(stderr, "the entries cannot be built: %s\n", qPrintable(entries.errorText()));
            return 1;
        }
        built = std::move(entries).value().columns;
    }
    int entryCount = 0;
    for (const EntryList &column : built)
        entryCount += int(column.size());
    const QList<QList<ScheduleEntry>> entries = plainEntries(built);

    std::printf("Tous week: %d calendars side by side, %d entries from %lld slots (%.0f KiB of JSON), %dx%d,"
                " painted %s\n",
                calendars, entryCount, static_cast<long long>(decoded->size()), reply.size() / 1024.0, screenWidth,
                screenHeight, bench::screenName());
    // Every slot's times are local date-times; with TZ unset the C library
    // looks at /etc/localtime again for each one, which weighs on this step.
    std::printf("\nEntries built from the decoded slots (shared slots, then the entry builder), TZ %s:\n",
                qEnvironmentVariableIsSet("TZ") ? qPrintable(qEnvironmentVariable("TZ")) : "unset");
    std::printf("  entries built    %s of %zu\n", bench::figure(building).constData(), building.size());

    // ScheduleView: each round a fresh scene, shown and painted empty first so
    // that fonts and the window exist; then the entries arrive and the next
    // paint is the first with them. They arrive a tenth of a second after the
    // empty frame, as a reply does, never in the same moment: a frame painted
    // right behind a whole-window frame waits for the X server to take that
    // one first, which a calendar waiting on its reply does not meet.
    bench::Frames firstPaint;
    bench::Frames repaint;
    long viewRss = 0;
    long viewPeak = 0;
    for (int r = 0; r < rounds; ++r) {
        malloc_trim(0);
        ViewScene scene = makeViewScene(calendars);
        bench::PaintCounter paints(scene.window.get());
        if (!bench::showPainted(scene.window.get(), paints)) {
            std::fprintf(stderr, "the calendars' window was not painted\n");
            return 1;
        }
        bench::sleepFor(100);
        malloc_trim(0);
        const long before = rssKiB();
        bench::resetPeak();
        // From the entries' arrival (indexing by day) to the pixels.
        firstPaint.add(bench::paintedFrame(paints, [&] {
            for (int c = 0; c < calendars; ++c)
                scene.sources[c]->setEntries(built[c]);
        }));
        for (int k = 0; k < repaints; ++k)
            repaint.add(bench::paintedFrame(paints, [&] { bench::updateAll(scene.window.get()); }));
        if (r == 0) {
            viewRss = rssKiB() - before;
            viewPeak = peakKiB() - before;
        }
    }

    // One QLabel per entry, made in a window already shown.
    bench::Frames widgetCreate;
    bench::Frames widgetFirst;
    bench::Frames widgetRepaint;
    long widgetRss = 0;
    long widgetPeak = 0;
    int widgetCount = 0;
    for (int r = 0; r < rounds; ++r) {
        malloc_trim(0);
        QWidget window;
        window.resize(screenWidth, screenHeight);
        bench::PaintCounter paints(&window);
        if (!bench::showPainted(&window, paints)) {
            std::fprintf(stderr, "the widgets' window was not painted\n");
            return 1;
        }
        const long before = rssKiB();
        bench::resetPeak();
        std::unique_ptr<QWidget> labels;
        widgetCreate.add(bench::measure([&] {
            labels = makeWidgetScene(entries);
            labels->setParent(&window);
        }));
        widgetFirst.add(bench::paintedFrame(paints, [&] { labels->show(); }));
        for (int k = 0; k < repaints; ++k)
            widgetRepaint.add(bench::paintedFrame(paints, [&] { bench::updateAll(&window); }));
        if (r == 0) {
            widgetRss = rssKiB() - before;
            widgetPeak = peakKiB() - before;
            widgetCount = int(window.findChildren<QLabel *>().size());
        }
        labels.reset();
    }

    std::printf("\nScheduleView (%d painted widgets):\n", calendars);
    std::printf("  first paint      %s of %zu\n", bench::figure(firstPaint).constData(), firstPaint.size());
    std::printf("  repaint          %s of %zu\n", bench::figure(repaint).constData(), repaint.size());
    std::printf("  memory           %8.1f MiB resident after first paint (peak +%.1f MiB)\n", viewRss / 1024.0,
                viewPeak / 1024.0);
    std::printf("One widget per entry (%d QLabels):\n", widgetCount);
    std::printf("  create           %s\n", bench::figure(widgetCreate).constData());
    std::printf("  first paint      %s\n", bench::figure(widgetFirst).constData());
    std::printf("  repaint          %s\n", bench::figure(widgetRepaint).constData());
    std::printf("  memory           %8.1f MiB resident (peak +%.1f MiB)\n", widgetRss / 1024.0, widgetPeak / 1024.0);

    // The view's worst frame against the widgets' usual one.
    const double vFirst = firstPaint.worst().ms;
    const double vRepaint = repaint.worst().ms;
    const double wFirst = widgetFirst.median();
    const double wRepaint = widgetRepaint.median();
    auto verdict = [&goals](bool ok) { return goals.verdict(ok); };
    std::printf("\nGoals:\n");
    std::printf("  worst first paint under one 60 Hz frame (%.1f ms): %s\n", frameMs, verdict(vFirst < frameMs));
    std::printf("  worst repaint under one 60 Hz frame:             %s\n", verdict(vRepaint < frameMs));
    std::printf("  worst first paint 10x faster than widgets' median: %s (%.1fx; %.1fx counting their creation)\n",
                verdict(wFirst >= 10 * vFirst), wFirst / vFirst, (wFirst + widgetCreate.median()) / vFirst);
    std::printf("  worst repaint 10x faster than widgets' median:     %s (%.1fx)\n", verdict(wRepaint >= 10 * vRepaint),
                wRepaint / vRepaint);
    return goals.finish();
}
