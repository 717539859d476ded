// The "Tous" week: ten calendars side by side, 3,000 entries in all, drawn
// by ScheduleView (one painted widget per calendar) and, in the same run, as
// one QWidget per entry. Renders offscreen into a QImage.
//
//   bench_scheduler [entries=3000] [calendars=10] [rounds=5]
//
// Prints the first paint and the repaint of the calendar area, the memory
// each way holds, and whether the aims hold: first paint and repaint under
// one 60 Hz frame, and at least ten times faster than one widget per entry.

#include "scheduledatasource.h"
#include "schedulelayout.h"
#include "scheduleview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr double frameMs = 1000.0 / 60.0;
constexpr double firstHour = 7.5;
constexpr double lastHour = 20.0;
const QDate weekStart(2024, 5, 12); // a Sunday

long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long rssKiB()
{
    return statusKiB("VmRSS:");
}

long peakKiB()
{
    return statusKiB("VmHWM:");
}

// Lets the next peak reading start from the current size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ---- entries ---------------------------------------------------------------
//
// Stand-in for the main screen's entry builder. Once the builder that turns
// decoded slots into calendar entries exists, build them with it here from a
// decoded reply, time that step and print it as "entries built" beside the
// paint times below.
QList<QList<ScheduleEntry>> makeEntries(int total, int calendars)
{
    QRandomGenerator rng(42);
    const QStringList first = {QStringLiteral("Marie"), QStringLiteral("Éric"), QStringLiteral("Geneviève"),
                               QStringLiteral("Luc"), QStringLiteral("Chantal")};
    const QStringList last = {QStringLiteral("Côté"), QStringLiteral("Bélanger"), QStringLiteral("Tremblay"),
                              QStringLiteral("Lévesque"), QStringLiteral("Gagnon")};
    const QStringList pets = {QStringLiteral("Filou (Caniche)"), QStringLiteral("Moka (Shih Tzu)"),
                              QStringLiteral("Ti-Loup (Husky)"), QStringLiteral("Praline (Bichon)")};
    const QStringList services = {QStringLiteral("[BAIN]"), QStringLiteral("[COUPE]"),
                                  QStringLiteral("[BAIN][GRIFFES]")};
    const QList<QColor> colours = {QColor(0xE91E63), QColor(0x3F51B5), QColor(0x009688),
                                   QColor(0xFF9800), QColor(0x795548), QColor(0x607D8B)};
    QList<QList<ScheduleEntry>> perCalendar(calendars);
    const int slotsPerDay = int((lastHour - firstHour) * 4); // quarter hours
    for (int i = 0; i < total; ++i) {
        const int calendar = i % calendars;
        const QDate day = weekStart.addDays((i / calendars) % 7);
        ScheduleEntry e;
        if (i % 43 == 0) {
            // A note of the day or the day's cancellations: all day.
            e.start = QDateTime(day, QTime(0, 0));
            e.end = e.start;
            e.allDay = true;
            e.text = QStringLiteral("Annulation\n==========\n") + first[i % 5] + QLatin1Char(' ') + last[(i / 5) % 5];
            e.colour = QColor(0xF44336);
        } else {
            const int slot = int(rng.bounded(slotsPerDay - 2));
            const int minutes = 15 * (1 + int(rng.bounded(6)));
            const QTime start = QTime(7, 30).addSecs(slot * 15 * 60);
            e.start = QDateTime(day, start);
            e.end = e.start.addSecs(minutes * 60);
            e.text = start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                     e.end.time().toString(QStringLiteral("HH:mm")) + QLatin1Char('\n') + first[i % 5] +
                     QLatin1Char(' ') + last[(i / 5) % 5] + QLatin1Char('\n') + pets[i % 4] + QLatin1Char('\n') +
                     services[i % 3];
            e.colour = colours[i % colours.size()];
        }
        perCalendar[calendar].append(e);
    }
    return perCalendar;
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
    QList<ScheduleEntryList *> sources;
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
        view->setTilePainter([](QPainter &p, const ScheduleTile &tile) {
            // What the main screen's tile does: fill, border, inner margin, text.
            p.fillRect(tile.rect, tile.source->colour(tile.entry));
            tile.drawText(p, tile.rect.adjusted(2, 2, -2, -2), Qt::white);
        });
        auto *source = new ScheduleEntryList(view);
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

double renderMs(QWidget *window, QImage &image)
{
    QElapsedTimer timer;
    timer.start();
    window->render(&image);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args[1].toInt() : 3000;
    const int calendars = args.size() > 2 ? std::max(1, args[2].toInt()) : 10;
    const int rounds = args.size() > 3 ? std::max(1, args[3].toInt()) : 5;
    const int repaints = 20;

    const QList<QList<ScheduleEntry>> entries = makeEntries(total, calendars);
    QImage image(screenWidth, screenHeight, QImage::Format_ARGB32_Premultiplied);
    std::printf("Tous week: %d calendars side by side, %d entries, %dx%d, offscreen render into a QImage\n", calendars,
                total, screenWidth, screenHeight);
    std::printf("entries built from decoded slots: not measured yet (the main screen's entry builder comes later)\n");

    // ScheduleView: each round a fresh scene, shown and painted empty first so
    // that fonts and the window exist; then the entries arrive and the next
    // render is the first paint with them.
    std::vector<double> firstPaint;
    std::vector<double> repaint;
    long viewRss = 0;
    long viewPeak = 0;
    for (int r = 0; r < rounds; ++r) {
        malloc_trim(0);
        ViewScene scene = makeViewScene(calendars);
        scene.window->show();
        QCoreApplication::processEvents();
        renderMs(scene.window.get(), image);
        malloc_trim(0);
        const long before = rssKiB();
        resetPeak();
        // From the entries' arrival (indexing by day) to the pixels.
        QElapsedTimer timer;
        timer.start();
        for (int c = 0; c < calendars; ++c)
            scene.sources[c]->setEntries(entries[c]);
        scene.window->render(&image);
        firstPaint.push_back(timer.nsecsElapsed() / 1e6);
        for (int k = 0; k < repaints; ++k)
            repaint.push_back(renderMs(scene.window.get(), image));
        if (r == 0) {
            viewRss = rssKiB() - before;
            viewPeak = peakKiB() - before;
        }
    }

    // One QLabel per entry.
    std::vector<double> widgetCreate;
    std::vector<double> widgetFirst;
    std::vector<double> widgetRepaint;
    long widgetRss = 0;
    long widgetPeak = 0;
    int widgetCount = 0;
    for (int r = 0; r < rounds; ++r) {
        malloc_trim(0);
        const long before = rssKiB();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QWidget> window = makeWidgetScene(entries);
        window->show();
        widgetCreate.push_back(timer.nsecsElapsed() / 1e6);
        widgetFirst.push_back(renderMs(window.get(), image));
        for (int k = 0; k < repaints; ++k)
            widgetRepaint.push_back(renderMs(window.get(), image));
        if (r == 0) {
            widgetRss = rssKiB() - before;
            widgetPeak = peakKiB() - before;
            widgetCount = int(window->findChildren<QLabel *>().size());
        }
        QCoreApplication::processEvents();
    }

    const double vFirst = median(firstPaint);
    const double vRepaint = median(repaint);
    const double wFirst = median(widgetFirst);
    const double wRepaint = median(widgetRepaint);
    std::printf("\nScheduleView (%d painted widgets):\n", calendars);
    std::printf("  first paint      %8.2f ms (median of %d, worst %.2f)\n", vFirst, rounds,
                *std::max_element(firstPaint.begin(), firstPaint.end()));
    std::printf("  repaint          %8.2f ms (median of %zu)\n", vRepaint, repaint.size());
    std::printf("  memory           %8.1f MiB resident after first paint (peak +%.1f MiB)\n", viewRss / 1024.0,
                viewPeak / 1024.0);
    std::printf("One widget per entry (%d QLabels):\n", widgetCount);
    std::printf("  create and show  %8.2f ms\n", median(widgetCreate));
    std::printf("  first paint      %8.2f ms\n", wFirst);
    std::printf("  repaint          %8.2f ms\n", wRepaint);
    std::printf("  memory           %8.1f MiB resident (peak +%.1f MiB)\n", widgetRss / 1024.0, widgetPeak / 1024.0);

    auto verdict = [](bool ok) { return ok ? "yes" : "NO"; };
    std::printf("\nAims:\n");
    std::printf("  first paint under one 60 Hz frame (%.1f ms): %s\n", frameMs, verdict(vFirst < frameMs));
    std::printf("  repaint under one 60 Hz frame:             %s\n", verdict(vRepaint < frameMs));
    std::printf("  first paint 10x faster than widgets:       %s (%.1fx; %.1fx counting their creation)\n",
                verdict(wFirst >= 10 * vFirst), wFirst / vFirst, (wFirst + median(widgetCreate)) / vFirst);
    std::printf("  repaint 10x faster than widgets:           %s (%.1fx)\n", verdict(wRepaint >= 10 * vRepaint),
                wRepaint / vRepaint);
    return 0;
}
