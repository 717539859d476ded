// The exports screen through its widgets: the page the registry makes, the
// extraction menu hiding and showing the fields, the date pickers, the
// export button, the mileage export's count of legs and the back arrow.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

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
#include "reportsfixture.h"
#include "support/groomers.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// One screen set up on the fixture's own web service and clock, with the date picker replaced by a
// canned answer. The base class supplies the service, the page registry, the navigator and the
// temporary folder the tests read from.
struct ExportPageFixture : PageFixture<> {
    RecordingSystemServices system;
    // The pickers asked for: their help text and first day; answered with pickAnswer.
    QList<QPair<QString, QDate>> pickers;
    std::optional<QDate> pickAnswer;

    // The seams have to be complete before installReportPages takes them. The mileage export gets
    // the same service's base URL, so distance requests can be made to fail with setFault like the
    // other requests.
    ExportPageFixture()
    {
        ExportSeams seams;
        seams.webService = web.get();
        seams.clock = &clock;
        seams.mileageExport = mileageExportOn(service.baseUrl(), testMapsKey);
        // The answer comes back inside the call itself, so a test sees the new dates right after
        // its click, with no waiting. The lambda holds this, so the fixture must outlive the page.
        seams.pickDate = [this](QWidget *, const QDate &initial, const QString &help,
                                std::function<void(std::optional<QDate>)> done) {
            pickers.append({help, initial});
            done(pickAnswer);
        };
        installReportPages(pages, seams);
    }

    // Returns once the editor has finished loading the stored queries, so a test that then opens a
    // menu or counts requests is not racing that load.
    ExportPage *open(const ParamAppInfo &params)
    {
        const ExportPageArgs args{.toiletteurs = groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}}).withTous(),
                                  .params = params};
        return settled(
            push<ExportPage>(args), [](ExportPage *p) { return !p->editor().isLoadingRequetes(); },
            "the stored queries did not load");
    }
    ExportPage *open() { return open(service.store().params); }

    // The search starts from the page that is current at the time of the call, so a widget must be
    // looked up while its page is still the one on top.
    template <class W = QWidget> W *find(const QString &name) const
    {
        return PageFixture::find<W>(navigator.currentPage(), name);
    }
    // False for a missing widget as well as for a hidden one. A row renamed in the page needs its
    // name changed here too, since a check that it is hidden would not notice.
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
        // The signal is sent by hand, before the actions are read, so that entries filled in on
        // that signal are there without the menu popping up.
        emit b->menu()->aboutToShow();
        for (QAction *a : b->menu()->actions()) {
            // Entries are matched on their data, not on the text displayed. The function returns
            // straight after the trigger, because the choice may rebuild the menu whose actions
            // are being walked.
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
    // What the menu's choices show, from the revenue of today at the start.
    void menuShowsTheFields()
    {
        ExportPageFixture f;
        ExportPage *page = f.open();
        QVERIFY(page);
        QCOMPARE(f.find<QLineEdit>(u"extraction"_s)->text(), u"Revenu-Service"_s);
        QCOMPARE(f.find<QLineEdit>(u"toiletteur"_s)->text(), u"Tous"_s);
        // Both dates come from the seam's clock, so the result does not depend on the day the test
        // runs.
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
        // The label of a free parameter appears as the placeholder of its field.
        QCOMPARE(f.find<QLineEdit>(u"param1"_s)->placeholderText(), u"Ville"_s);

        QVERIFY(f.choose(u"extractionMenu"_s, u"Calcul dépenses"_s));
        QVERIFY(!f.shown(u"toiletteurRow"_s) && f.shown(u"dateDebutRow"_s));

        // The groomer row is hidden at this point, but choose triggers the action directly and
        // needs no visible button. The editor keeps the id, "12", where the menu entry says
        // "Marc".
        QVERIFY(f.choose(u"toiletteurMenu"_s, u"Marc"_s));
        QCOMPARE(page->editor().idToiletteur(), u"12"_s);
    }

    // Both pickers open on the end date; a start after the end moves the end.
    void datePickers()
    {
        ExportPageFixture f;
        ExportPage *page = f.open();
        // May 10 lies before the end date of May 15, so only the start moves. The second picker
        // still opens on May 15, which shows that it starts from the end date and not from the
        // start just picked.
        f.pickAnswer = QDate(2024, 5, 10);
        QTest::mouseClick(f.find<QLineEdit>(u"dateDebut"_s), Qt::LeftButton);
        // June 1 is later than May 15, so the end follows to June 1. The third picker therefore
        // opens there.
        f.pickAnswer = QDate(2024, 6, 1);
        QTest::mouseClick(f.find<QLineEdit>(u"dateDebut"_s), Qt::LeftButton);
        // An empty answer stands for a cancelled picker: both dates must still read June 1
        // afterwards.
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
        ExportPageFixture f;
        f.open();
        QVERIFY(f.choose(u"extractionMenu"_s, u"Liste clients"_s));
        QTest::mouseClick(f.find<QToolButton>(u"exportIcon"_s), Qt::LeftButton);
        // The export runs on after the click, so the opened file has to be waited for.
        QTRY_COMPARE(f.system.openedFiles.size(), 1);
        // At the top of the Documents folder, not among the program's files.
        QCOMPARE(f.system.openedFiles.first().first, f.dir.filePath(u"Documents/Liste-clients.csv"_s));
        // The end of the busy state gets its own wait, as it need not coincide with the opening of
        // the file.
        QTRY_VERIFY(!f.find<LoadingOverlay>(u"exportOverlay"_s)->isBusy());
        QCOMPARE(UiHelpers::toastText(),
                 u"Fichier écrit: "_s + QDir::toNativeSeparators(f.dir.filePath(u"Documents/Liste-clients.csv"_s)));
        QTest::mouseClick(f.find<QToolButton>(u"backButton"_s), Qt::LeftButton);
        // The outer value says that the page has closed, the inner one whether it handed back a
        // result.
        QVERIFY(f.closed);
        QVERIFY(!*f.closed);
    }

    // The mileage export counts its legs under the busy spinner, then the
    // busy state ends: with the file, the address dialog, or a toast.
    void mileageCountsItsLegs_data()
    {
        QTest::addColumn<QString>("faulty");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("ending");
        // Two appointments make three legs: initial address to A, A to B, B back to the initial
        // address. The count starts at 0, hence four texts.
        const QStringList all{u"Distances: 0 / 3"_s, u"Distances: 1 / 3"_s, u"Distances: 2 / 3"_s,
                              u"Distances: 3 / 3"_s};
        QTest::newRow("file") << QString() << all << "file";
        // Refused legs are still counted to the end, and the failure is told afterwards in the
        // dialog.
        QTest::newRow("legs refused") << distanceRoute << all << "dialog";
        // Without appointments there are no legs to count, so no text may appear at all.
        QTest::newRow("appointments refused") << u"getStatsCaseHoraireRevenus_V1.php"_s << QStringList() << "toast";
    }

    void mileageCountsItsLegs()
    {
        QFETCH(QString, faulty);
        QFETCH(QStringList, counts);
        QFETCH(QString, ending);
        ExportPageFixture f;
        DemoStore &store = f.service.store();
        // The demo appointments would add legs of their own and change the total of 3.
        store.cases.clear();
        for (const auto &[client, address] : {std::pair{u"A"_s, u"1100 Rue Principale, Granby, QC"_s},
                                              std::pair{u"B"_s, u"1334 Rue Principale, Granby, QC"_s}}) {
            CaseHoraire c;
            c.setIdCaseHoraire(store.nextId());
            c.setTypeCase(u"1"_s);
            c.setIdStatut(u"1"_s);
            c.setDateJour(u"2024-05-15"_s);
            // A runs from 9 to 10 and B from 11 to 12, on one day and with one groomer, so they
            // form a single trip in that order.
            c.setHreDebut(client == u"A"_s ? u"9"_s : u"11"_s);
            c.setHreFin(client == u"A"_s ? u"10"_s : u"12"_s);
            c.setPrenomClient(client);
            c.setNomClient(u"Nom"_s);
            c.setAdresseDep(address);
            c.setIdToiletteur(u"11"_s);
            c.setPrenomToiletteur(u"Julie"_s);
            store.cases.append(c);
        }
        // A copy, so the initial address reaches the page through its arguments while the store
        // keeps its own.
        ParamAppInfo params = store.params;
        params.setAdresseInitiale(u"1000 Rue Principale, Granby, QC"_s);
        ExportPage *page = f.open(params);
        QVERIFY(f.choose(u"extractionMenu"_s, u"Calcul Kilométrage"_s));
        // The fault is set once the page is open and before the click, so it can only hit the
        // export's requests.
        if (!faulty.isEmpty()) {
            Fault refused;
            refused.status = 500;
            f.service.setFault(faulty, refused);
        }
        // Each count as the page shows it, under the spinner.
        QStringList shown;
        auto *text = f.find<QLabel>(u"exportBusyText"_s);
        auto *overlay = f.find<LoadingOverlay>(u"exportOverlay"_s);
        connect(&page->editor(), &ExportEditor::stateChanged, this, [&] {
            // Repeated signals with an unchanged text count once. On the empty list value(-1)
            // gives an empty string, where last() would assert, so the first count is always
            // taken.
            if (overlay->isBusy() && !text->text().isEmpty() && shown.value(shown.size() - 1) != text->text())
                shown.append(text->text());
        });
        QTest::mouseClick(f.find<QToolButton>(u"exportText"_s), Qt::LeftButton);
        // Busy must already hold when the click returns; otherwise the wait below could pass
        // before the export had begun.
        QVERIFY(overlay->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isBusy(), 10000);
        QCOMPARE(shown, counts);
        QVERIFY(!page->editor().isBusy());
        QCOMPARE(text->text(), QString());
        const QString file = f.dir.filePath(u"Documents/Calcul-Kilométrage.csv"_s);
        if (ending == u"file"_s) {
            QCOMPARE(f.system.openedFiles.size(), 1);
            QCOMPARE(f.system.openedFiles.first().first, file);
            QCOMPARE(UiHelpers::toastText(), u"Fichier écrit: "_s + QDir::toNativeSeparators(file));
        } else if (ending == u"dialog"_s) {
            QTRY_VERIFY(UiHelpers::shownDialog(u"simpleAlert"_s));
            QCOMPARE(UiHelpers::labelText(UiHelpers::shownDialog(u"simpleAlert"_s), u"dialogTitle"_s),
                     u"Adresse invalide pour:"_s);
            QVERIFY(!QFile::exists(file));
        } else {
            // Only the presence of a message is checked, not its wording.
            QTRY_VERIFY(!UiHelpers::toastText().isEmpty());
            QVERIFY(!QFile::exists(file));
        }
    }

    // The mileage without an initial address: the address dialog, no request.
    void addressDialog()
    {
        ExportPageFixture f;
        ParamAppInfo params = f.service.store().params;
        params.setAdresseInitiale(QString());
        f.open(params);
        QVERIFY(f.choose(u"extractionMenu"_s, u"Calcul Kilométrage"_s));
        // Taken after the page has opened, since loading it makes requests too. An equal count at
        // the end shows that the address was judged before anything was sent.
        const qsizetype before = f.service.requestLog().size();
        QTest::mouseClick(f.find<QToolButton>(u"exportText"_s), Qt::LeftButton);
        QTRY_VERIFY(UiHelpers::shownDialog(u"simpleAlert"_s));
        QDialog *alert = UiHelpers::shownDialog(u"simpleAlert"_s);
        QCOMPARE(UiHelpers::labelText(alert, u"dialogTitle"_s), u"Adresse invalide pour:"_s);
        QCOMPARE(UiHelpers::labelText(alert, u"dialogMessage"_s), u"\nVotre adresse initiale dans les paramètres"_s);
        QCOMPARE(f.service.requestLog().size(), before);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestExportPage)
#include "tst_exportpage.moc"
