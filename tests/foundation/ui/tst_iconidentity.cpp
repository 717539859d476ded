// Throwaway: the new vocabulary against the three old ones, pixel for pixel.
#include "foundation/ui/frameicons.h"
#include "foundation/ui/materialicons.h"
#include "foundation/ui/tabicons.h"
#include "foundation/ui/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using Theme::Icon;
using namespace Qt::StringLiterals;

namespace
{

// QImage compares unequal when the formats differ, so both sides are brought to one format first.
// With premultiplied alpha, fully transparent pixels also become equal whatever colour they
// carried.
QImage norm(const QPixmap &p)
{
    QImage i = p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return i;
}

// Returns an empty string when the two icons match in everything probed, or else a short text
// naming the first difference, which the callers put in their failure message. It stops at that
// first difference, so later ones stay unseen until it is gone.
QString differ(const QIcon &a, const QIcon &b)
{
    // One null icon against a drawn one is a difference; two null icons are equal, and the check
    // below ends there because nothing can be rendered.
    if (a.isNull() != b.isNull())
        return u"null"_s;
    if (a.isNull())
        return {};
    // Four modes by two states give eight combinations, since an icon may hold or derive a
    // separate picture for each.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            // Compared apart from the pixels: widgets and styles can ask an icon for its sizes,
            // and two icons may render alike yet report different lists.
            if (a.availableSizes(mode, state) != b.availableSizes(mode, state))
                return u"sizes"_s;
            // The odd 25 and the 1.5 ratio bring out rounding: 25 * 1.5 is 37.5, which is no whole
            // number of device pixels.
            for (int s : {8, 12, 14, 16, 18, 20, 22, 24, 25, 28, 30, 32, 36, 40, 48, 56, 64, 96}) {
                for (qreal dpr : {1.0, 1.5, 2.0}) {
                    const QPixmap pa = a.pixmap(QSize(s, s), dpr, mode, state);
                    const QPixmap pb = b.pixmap(QSize(s, s), dpr, mode, state);
                    // The ratio is checked by itself because QImage's comparison ignores it. In
                    // the message, mode and state are the enum numbers: mode 0 is Normal and 1
                    // Disabled, while state 0 is On and 1 is Off.
                    if (pa.devicePixelRatio() != pb.devicePixelRatio() || norm(pa) != norm(pb))
                        return u"pixmap %1 @%2 mode %3 state %4"_s.arg(s).arg(dpr).arg(int(mode)).arg(int(state));
                }
                // Layouts place an icon by this logical size, so it has to agree even where the
                // pixmaps do.
                if (a.actualSize(QSize(s, s), mode, state) != b.actualSize(QSize(s, s), mode, state))
                    return u"actualSize %1"_s.arg(s);
            }
            // paint() may take another path than pixmap(), so it is compared too. The rects sit
            // off the origin, and two are not square (31x17 and 25x40), so fitting and centring
            // count. The farthest edge, 2 + 57 = 59, stays within the 80x70 images.
            for (const QRect r : {QRect(3, 5, 24, 24), QRect(10, 7, 30, 30), QRect(1, 2, 31, 17), QRect(0, 0, 25, 40),
                                  QRect(7, 3, 18, 18), QRect(2, 2, 57, 57)}) {
                QImage ia(80, 70, QImage::Format_ARGB32_Premultiplied);
                QImage ib(80, 70, QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined memory, so without the fill the untouched pixels
                // could differ by chance.
                ia.fill(Qt::transparent);
                ib.fill(Qt::transparent);
                {
                    // The painters live in a block of their own so that both have ended before the
                    // images are compared.
                    QPainter pa(&ia);
                    a.paint(&pa, r, Qt::AlignCenter, mode, state);
                    QPainter pb(&ib);
                    b.paint(&pb, r, Qt::AlignCenter, mode, state);
                }
                // No norm() here: both images were created in the same format.
                if (ia != ib)
                    return u"paint %1,%2 %3x%4 mode %5"_s.arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(int(mode));
                // The same on a painter with its hints set, scaled.
                ia.fill(Qt::white);
                // On an opaque ground, half-transparent edges blend into plain colours, so a
                // difference in blending shows as well.
                ib.fill(Qt::white);
                {
                    QPainter pa(&ia);
                    pa.setRenderHint(QPainter::SmoothPixmapTransform);
                    // At 1.3 a 24 pixel rect covers 31.2 device pixels, so the icon is drawn at a
                    // size that is not whole. The top left alignment also differs from the centred
                    // pass above wherever the rect leaves room.
                    pa.scale(1.3, 1.3);
                    a.paint(&pa, r, Qt::AlignLeft | Qt::AlignTop, mode, state);
                    QPainter pb(&ib);
                    pb.setRenderHint(QPainter::SmoothPixmapTransform);
                    pb.scale(1.3, 1.3);
                    b.paint(&pb, r, Qt::AlignLeft | Qt::AlignTop, mode, state);
                }
                if (ia != ib)
                    return u"scaled paint %1x%2 mode %3"_s.arg(r.width()).arg(r.height()).arg(int(mode));
            }
        }
    }
    return {};
}

// The list is built on the first call, from inside a running test, so the theme's colours are not
// asked for during static initialisation. The half-transparent red shows whether both sides treat
// a tint's alpha alike.
const QList<QColor> &colours()
{
    static const QList<QColor> c = {Qt::white,
                                    Qt::black,
                                    QColor(0x80, 0x00, 0x80),
                                    QColor(0x39, 0xc9, 0xbb),
                                    QColor(255, 0, 0, 128),
                                    Theme::color(Theme::Role::TileIcon),
                                    Theme::color(Theme::Role::SecondaryText)};
    return c;
}

} // namespace

// Each old set has a _data function that pairs its names with Theme::Icon values, and a test that
// renders both sides in each of the colours and compares them with differ().
class TestIconIdentity : public QObject
{
    Q_OBJECT
private slots:
    void frame_data()
    {
        // The enum values travel as int and are cast back in the test.
        QTest::addColumn<int>("old");
        QTest::addColumn<int>("now");
        const QList<QPair<FrameIcon, Icon>> pairs = {
            {FrameIcon::Menu, Icon::Menu},
            {FrameIcon::Person, Icon::AccountCircle},
            {FrameIcon::Check, Icon::Check},
            {FrameIcon::Search, Icon::Search},
            {FrameIcon::ArrowLeft, Icon::ArrowBack},
            {FrameIcon::ArrowRight, Icon::ArrowForward},
            {FrameIcon::Calendar, Icon::CalendarToday},
            {FrameIcon::CalendarCancel, Icon::EventBusy},
            {FrameIcon::MoreVert, Icon::MoreVert},
            {FrameIcon::Clear, Icon::Cancel},
            {FrameIcon::Gear, Icon::Settings},
            {FrameIcon::ImportExport, Icon::ImportExport},
            {FrameIcon::List, Icon::List},
            {FrameIcon::Brightness, Icon::WbSunny},
            {FrameIcon::WifiOff, Icon::WifiOff},
            {FrameIcon::Power, Icon::PowerSettingsNew},
            {FrameIcon::Refresh, Icon::Refresh},
            {FrameIcon::Save, Icon::Save},
            {FrameIcon::ChevronUp, Icon::ExpandLess},
            {FrameIcon::ChevronDown, Icon::ExpandMore},
            {FrameIcon::Update, Icon::Update},
            {FrameIcon::Clock, Icon::Schedule},
            {FrameIcon::FontSize, Icon::FormatSize},
            {FrameIcon::Height, Icon::Height},
            {FrameIcon::Width, Icon::Width},
            {FrameIcon::PhotoLarge, Icon::PhotoSizeSelectLarge},
            {FrameIcon::PhotoSmall, Icon::PhotoSizeSelectSmall},
            {FrameIcon::Notes, Icon::Description},
            {FrameIcon::Group, Icon::Group},
            {FrameIcon::Map, Icon::Place},
            {FrameIcon::Minus, Icon::Remove},
            {FrameIcon::Plus, Icon::Add},
        };
        // Catches an old icon missing from the table: 32 pairs are listed, so Plus must have the
        // value 31. This relies on Plus being the last value and on each value being listed once;
        // an icon appended after Plus has to be named here instead.
        QCOMPARE(pairs.size(), int(FrameIcon::Plus) + 1);
        for (const auto &[o, n] : pairs)
            QTest::addRow("frame %d", int(o)) << int(o) << int(n);
    }
    void frame()
    {
        QFETCH(int, old);
        QFETCH(int, now);
        for (const QColor &c : colours()) {
            // Neither call takes a size: these icons are scalable, and differ() asks them for each
            // size itself.
            const QString d = differ(frameIcon(FrameIcon(old), c), Theme::scalableIcon(Icon(now), c));
            // HexArgb puts the alpha first, so the half-transparent red is reported as #80ff0000.
            QVERIFY2(d.isEmpty(), qPrintable(d + u" colour "_s + c.name(QColor::HexArgb)));
        }
    }

    void tab_data()
    {
        QTest::addColumn<int>("old");
        QTest::addColumn<int>("now");
        // Like names do not mean like pictures across the sets: Person is PersonOutline here but
        // AccountCircle in the frame set, and FrameIcon::Clear is Icon::Cancel while the menu's
        // "clear" is Icon::Clear.
        const QList<QPair<TabGlyph, Icon>> pairs = {
            {TabGlyph::Calendar, Icon::CalendarToday},
            {TabGlyph::Person, Icon::PersonOutline},
            {TabGlyph::Race, Icon::Pets},
            {TabGlyph::Service, Icon::ContentCut},
            {TabGlyph::Clock, Icon::Schedule},
            {TabGlyph::MoreDots, Icon::MoreVert},
            {TabGlyph::Refresh, Icon::Refresh},
            {TabGlyph::WifiOff, Icon::WifiOff},
            {TabGlyph::Plus, Icon::Add},
            {TabGlyph::ArrowLeft, Icon::ArrowBack},
            {TabGlyph::ArrowRight, Icon::ArrowForward},
            {TabGlyph::Phone, Icon::Phone},
            {TabGlyph::Mobile, Icon::PhoneAndroid},
            {TabGlyph::Message, Icon::Message},
            {TabGlyph::Mail, Icon::MailOutline},
            {TabGlyph::Navigation, Icon::Navigation},
            {TabGlyph::Contacts, Icon::Contacts},
            {TabGlyph::AnimalRecord, Icon::AnimalCard},
            {TabGlyph::Bin, Icon::DeleteOutline},
            {TabGlyph::Clip, Icon::AttachFile},
            {TabGlyph::Cancel, Icon::HighlightOff},
            {TabGlyph::Merge, Icon::MergeType},
            {TabGlyph::Dog, Icon::DogHead},
            {TabGlyph::Cat, Icon::CatHead},
            {TabGlyph::DropDown, Icon::ArrowDropDown},
            {TabGlyph::Loading, Icon::Loading},
        };
        // The same completeness check as in frame_data(): 26 pairs, so Loading must be the last
        // value, 25.
        QCOMPARE(pairs.size(), int(TabGlyph::Loading) + 1);
        for (const auto &[o, n] : pairs)
            QTest::addRow("tab %d", int(o)) << int(o) << int(n);
    }
    void tab()
    {
        QFETCH(int, old);
        QFETCH(int, now);
        for (const QColor &c : colours()) {
            // These icons are made for a given size, so each one is built anew on both sides, and
            // differ() then also asks it for sizes other than its own.
            for (int size : {12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 40, 48}) {
                const QString d = differ(tabIcon(TabGlyph(old), c, size), Theme::icon(Icon(now), c, size));
                QVERIFY2(d.isEmpty(),
                         qPrintable(d + u" colour "_s + c.name(QColor::HexArgb) + u" size "_s + QString::number(size)));
            }
            // Leaves the size out on both sides, so the default sizes have to agree as well.
            QVERIFY(differ(tabIcon(TabGlyph(old), c), Theme::icon(Icon(now), c)).isEmpty());
        }
    }

    void menu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("now");
        const QList<QPair<QString, Icon>> pairs = {
            {u"own:E800"_s, Icon::AnimalCard},
            {u"own:F11E"_s, Icon::PersonOutline},
            {u"own:E801"_s, Icon::ContentCut},
            {u"add"_s, Icon::Add},
            {u"attach_money"_s, Icon::AttachMoney},
            {u"arrow_drop_down"_s, Icon::ArrowDropDown},
            {u"book"_s, Icon::Book},
            {u"cake"_s, Icon::Cake},
            {u"calendar_month"_s, Icon::CalendarMonth},
            {u"calendar_today"_s, Icon::CalendarToday},
            {u"chat_bubble_outline"_s, Icon::ChatBubbleOutline},
            {u"check"_s, Icon::Check},
            {u"clear"_s, Icon::Clear},
            {u"close"_s, Icon::Close},
            {u"contact_phone"_s, Icon::ContactPhone},
            {u"contacts"_s, Icon::Contacts},
            {u"content_copy"_s, Icon::ContentCopy},
            {u"content_paste"_s, Icon::ContentPaste},
            {u"delete"_s, Icon::Delete},
            {u"delete_forever"_s, Icon::DeleteForever},
            {u"do_not_disturb_on"_s, Icon::DoNotDisturbOn},
            {u"email"_s, Icon::Email},
            {u"event_available"_s, Icon::EventAvailable},
            {u"fastfood"_s, Icon::Fastfood},
            {u"folder_open"_s, Icon::FolderOpen},
            {u"free_breakfast"_s, Icon::FreeBreakfast},
            {u"list"_s, Icon::List},
            {u"message"_s, Icon::Message},
            {u"movie_creation"_s, Icon::MovieCreation},
            {u"navigation"_s, Icon::Navigation},
            {u"note_add"_s, Icon::NoteAdd},
            {u"phone_android"_s, Icon::PhoneAndroid},
            {u"receipt"_s, Icon::Receipt},
            {u"remove_red_eye"_s, Icon::RemoveRedEye},
            {u"schedule"_s, Icon::Schedule},
            {u"sms"_s, Icon::Sms},
            {u"sms_failed"_s, Icon::SmsFailed},
            {u"thumb_up"_s, Icon::ThumbUp},
            {u"timer"_s, Icon::Timer},
            {u"voicemail"_s, Icon::Voicemail},
            {u"wb_sunny"_s, Icon::WbSunny},
        };
        // The old names are strings, so there is no last enum value to count against; a name left
        // out of the table goes unnoticed.
        for (const auto &[o, n] : pairs)
            QTest::newRow(qPrintable(o)) << o << int(n);
    }
    void menu()
    {
        QFETCH(QString, name);
        QFETCH(int, now);
        for (const QColor &c : colours()) {
            for (int size : {16, 24, 30}) {
                const QString d = differ(menuIcon(name, c, size), Theme::icon(Icon(now), c, size));
                QVERIFY2(d.isEmpty(), qPrintable(d + u" colour "_s + c.name(QColor::HexArgb)));
                // Names without the "own:" prefix are also asked of materialIcon(), so three ways
                // to the same picture are held equal.
                if (!name.startsWith(u"own:"_s))
                    QVERIFY(differ(materialIcon(name, c, size), Theme::icon(Icon(now), c, size)).isEmpty());
            }
            QVERIFY(differ(menuIcon(name, c), Theme::icon(Icon(now), c)).isEmpty());
        }
    }
};

// Rendering pixmaps needs a running application object, which this macro creates before the tests
// run.
QTEST_MAIN(TestIconIdentity)
#include "tst_iconidentity.moc"
