// The exports screen through its widgets: the page the registry makes, the
// extraction menu hiding and showing the fields, the date pickers, the
// export button and the back arrow.

#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "reports/exportpage.h"
#include "reports/reportpages.h"
#include "support/mainscreenfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace
{

struct PageFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    Session session{service.store().accountKey()};
    Navigator navigator;
    PageRegistry pages;
    RecordingSystemServices system;
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    // The pickers asked for: their help text and first day; answered with pickAnswer.
    QList<QPair<QString, QDate>> pickers;
    std::optional<QDate> pickAnswer;
    std::optional<std::optional<QString>> closed;

    PageFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        setDocumentsFolder(dir.filePath(u"Documents"_s));
        ExportSeams seams;
        seams.webService = web.get();
        seams.clock = &clock;
        seams.pickDate = [this](QWidget *, const QDate &initial, const QString &help,
                                std::function<void(std::optional<QDate>)> done) {
            pickers.append({help, initial});
            done(pickAnswer);
        };
        installReportPages(pages, seams);
        navigator.push(new QWidget);
        navigator.resize(700, 900);
        navigator.show();
    }
    ~PageFixture()
    {
        ToastView::dismiss();
        MainScreenFixture::closeDialogs();
        setDocumentsFolder(QString());
    }

    ExportPage *open(const ParamAppInfo &params)
    {
        const ExportPageArgs args{{u"11"_s, u"12"_s, u"1001"_s}, {u"Julie"_s, u"Marc"_s, u"Tous"_s}, params};
        QWidget *page = pages.make(session, args);
        navigator.push(page, [this](std::optional<QString> result) { closed = result; });
        auto *exportPage = qobject_cast<ExportPage *>(page);
        if (exportPage && !QTest::qWaitFor([exportPage] { return !exportPage->editor().isLoadingRequetes(); }))
            qWarning("the stored queries did not load");
        return exportPage;
    }
    ExportPage *open() { return open(service.store().params); }

    template <class W = QWidget> W *find(const QString &name) const
    {
        return navigator.currentPage() ? navigator.currentPage()->findChild<W *>(name) : nullptr;
    }
    bool shown(const QString &name) const
    {
        QWidget *w = find(name);
        return w && w->isVisible();
    }
    // Opens the menu of that button and chooses the entry.
    bool choose(const QString &button, const QString &entry)
    {
        auto *b = find<QToolButton>(button);
        if (!b || !b->menu())
            return false;
        emit b->menu()->aboutToShow();
        for (QAction *a : b->menu()->actions()) {
            if (a->data().toString() == entry) {
                a->trigger();
                return true;
            }
        }
        return false;
    }
};

} // namespace

class TestExportPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Toronto");
        tzset();
    }

    // What the menu's choices show, from the revenue of today at the start.
    void menuShowsTheFields()
    {
        PageFixture f;
        ExportPage *page = f.open();
        QVERIFY(page);
        QCOMPARE(f.find<QLineEdit>(u"extraction"_s)->text(), u"Revenu-Service"_s);
        QCOMPARE(f.find<QLineEdit>(u"toiletteur"_s)->text(), u"Tous"_s);
        QCOMPARE(f.find<QLineEdit>(u"dateDebut"_s)->text(), u"2024-05-15"_s);
        QCOMPARE(f.find<QLineEdit>(u"dateFin"_s)->text(), u"2024-05-15"_s);
        QVERIFY(f.shown(u"toiletteurRow"_s) && f.shown(u"dateDebutRow"_s) && f.shown(u"dateFinRow"_s));
        QVERIFY(!f.shown(u"param1Row"_s));

        QVERIFY(f.choose(u"extractionMenu"_s, u"Liste clients"_s));
        QCOMPARE(f.find<QLineEdit>(u"extraction"_s)->text(), u"Liste clients"_s);
        QVERIFY(!f.shown(u"toiletteurRow"_s) && !f.shown(u"dateDebutRow"_s) && !f.shown(u"dateFinRow"_s));

        QVERIFY(f.choose(u"extractionMenu"_s, u"Clients d'une ville"_s));
        QVERIFY(f.shown(u"param1Row"_s));
        QVERIFY(!f.shown(u"param2Row"_s));
        QCOMPARE(f.find<QLineEdit>(u"param1"_s)->placeholderText(), u"Ville"_s);

        QVERIFY(f.choose(u"extractionMenu"_s, u"Calcul dépenses"_s));
        QVERIFY(!f.shown(u"toiletteurRow"_s) && f.shown(u"dateDebutRow"_s));

        QVERIFY(f.choose(u"toiletteurMenu"_s, u"Marc"_s));
        QCOMPARE(page->editor().idToiletteur(), u"12"_s);
    }

    // Both pickers open on the end date; a start after the end moves the end.
    void datePickers()
    {
        PageFixture f;
        ExportPage *page = f.open();
        f.pickAnswer = QDate(2024, 5, 10);
        QTest::mouseClick(f.find<QLineEdit>(u"dateDebut"_s), Qt::LeftButton);
        f.pickAnswer = QDate(2024, 6, 1);
        QTest::mouseClick(f.find<QLineEdit>(u"dateDebut"_s), Qt::LeftButton);
        f.pickAnswer.reset();
        QTest::mouseClick(f.find<QLineEdit>(u"dateFin"_s), Qt::LeftButton);
        QCOMPARE(f.pickers, (QList<QPair<QString, QDate>>{{u"Date début"_s, QDate(2024, 5, 15)},
                                                          {u"Date début"_s, QDate(2024, 5, 15)},
                                                          {u"Date fin"_s, QDate(2024, 6, 1)}}));
        QCOMPARE(f.find<QLineEdit>(u"dateDebut"_s)->text(), u"2024-06-01"_s);
        QCOMPARE(f.find<QLineEdit>(u"dateFin"_s)->text(), u"2024-06-01"_s);
        QCOMPARE(page->editor().dateDebut(), QDate(2024, 6, 1));
    }

    // The app bar's button writes and opens the file; the back arrow closes
    // the page without a result.
    void exportThenBack()
    {
        PageFixture f;
        f.open();
        QVERIFY(f.choose(u"extractionMenu"_s, u"Liste clients"_s));
        QTest::mouseClick(f.find<QToolButton>(u"exportIcon"_s), Qt::LeftButton);
        QTRY_COMPARE(f.system.openedFiles.size(), 1);
        QCOMPARE(f.system.openedFiles.first().first, QDir(utilLocalPath()).filePath(u"Liste-clients.csv"_s));
        QTRY_VERIFY(!f.find<LoadingOverlay>(u"exportOverlay"_s)->isBusy());
        QTest::mouseClick(f.find<QToolButton>(u"backButton"_s), Qt::LeftButton);
        QVERIFY(f.closed);
        QVERIFY(!*f.closed);
    }

    // The mileage without an initial address: the address dialog, no request.
    void addressDialog()
    {
        PageFixture f;
        ParamAppInfo params = f.service.store().params;
        params.adresseInitiale.clear();
        f.open(params);
        QVERIFY(f.choose(u"extractionMenu"_s, u"Calcul Kilométrage"_s));
        const qsizetype before = f.service.requestLog().size();
        QTest::mouseClick(f.find<QToolButton>(u"exportText"_s), Qt::LeftButton);
        QTRY_VERIFY(MainScreenFixture::shownDialog(u"simpleAlert"_s));
        QDialog *alert = MainScreenFixture::shownDialog(u"simpleAlert"_s);
        QCOMPARE(MainScreenFixture::labelText(alert, u"dialogTitle"_s), u"Adresse invalide pour:"_s);
        QCOMPARE(MainScreenFixture::labelText(alert, u"dialogMessage"_s),
                 u"\nVotre adresse initiale dans les paramètres"_s);
        QCOMPARE(f.service.requestLog().size(), before);
    }
};

QTEST_MAIN(TestExportPage)
#include "tst_exportpage.moc"
