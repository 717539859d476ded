// The expense editor driven through its widgets: the page the registry
// makes, no input before the load, the tax and distance buttons, the photo
// thumbnails, the leave question and what the opener hears.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "reports/depensepage.h"
#include "reports/reportpages.h"
#include "reportsfixture.h"
#include "support/loadfaults.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct DepensePageFixture : PageFixture<ReportsFixture> {
    RecordingSystemServices system;

    DepensePageFixture()
    {
        DepenseSeams seams;
        // The seams hold plain pointers to the fixture's own web service and clock, so the fixture
        // has to outlive the pages it opens.
        seams.webService = web.get();
        seams.mapsBaseUrl = service.baseUrl();
        seams.mapsKey = testMapsKey;
        seams.storageBaseUrl = service.baseUrl();
        seams.storageBucket = u"demo-bucket"_s;
        seams.clock = &clock;
        installReportPages(pages, seams);
        setToastPace(100);
    }

    // The default id "0" opens a blank new expense; the id of a stored one opens it for editing.
    DepensePage *open(const QString &id = u"0"_s)
    {
        return push<DepensePage>(DepensePageArgs{.idDepense = id, .params = store().params});
    }

    QString addDepense(const QString &image1, const QString &image2)
    {
        DepenseInfo d;
        d.setIdDepense(store().nextId());
        d.setDescDepense(u"Gants"_s);
        d.setDateDepense(u"2024-05-01"_s);
        d.setMontantDepense(u"10"_s);
        d.setMontantTotal(u"10"_s);
        d.setKm(u"0"_s);
        d.setImage1(image1);
        d.setImage2(image2);
        store().depenses.append(d);
        return d.idDepense();
    }
};

} // namespace

// Slots ending in _data are not tests themselves: they supply the rows that the slot of the same
// name reads with QFETCH, and that slot runs once per row with a new fixture.
class TestDepensePage : public QObject
{
    Q_OBJECT

private slots:
    // A new expense through the form: the amount, its taxes, the trip and
    // its distance, then the save.
    void newDepenseThroughTheForm()
    {
        DepensePageFixture f;
        DepensePage *page = f.open();
        QVERIFY(page);
        QCOMPARE(f.find<QLabel>(page, u"title"_s)->text(), u"Nouvelle dépense   "_s);
        QCOMPARE(f.find<QLineEdit>(page, u"dateDepense"_s)->text(), u"2024-05-15"_s);
        auto *montant = f.find<QLineEdit>(page, u"montant"_s);
        // Selecting first makes the typed digits replace whatever the field already holds instead
        // of joining it.
        montant->selectAll();
        QTest::keyClicks(montant, u"100"_s);
        f.click(page, u"montantTaxes"_s);
        // On 100, the 5 % tax gives 5.00 and the 9.975 % tax gives 9.975, rounded to 9.98; the
        // total is 100 + 5.00 + 9.98 = 114.98.
        QCOMPARE(f.find<QLineEdit>(page, u"tps"_s)->text(), u"5.00"_s);
        QCOMPARE(f.find<QLineEdit>(page, u"tvq"_s)->text(), u"9.98"_s);
        QCOMPARE(f.find<QLineEdit>(page, u"montantTotal"_s)->text(), u"114.98"_s);

        // The search starts inside the destination widget, so a field of the same name elsewhere
        // on the page cannot be picked up.
        auto *dest = f.find<QWidget>(page, u"adresseDest"_s)->findChild<QLineEdit *>(u"adresseField"_s);
        QTest::keyClicks(dest, u"20 Rue Racine, Granby, QC"_s);
        // Ticked before the calculation so that the return trip counts: 29.60 is twice 14.80.
        f.find<QCheckBox>(page, u"retourDomicile"_s)->click();
        f.click(page, u"calculKm"_s);
        QVERIFY(f.find<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        // 1200 rue Principale to another street of the town, there and back.
        QTRY_COMPARE(f.find<QLineEdit>(page, u"km"_s)->text(), u"29.60"_s);
        // Checked once, without waiting: the overlay has to be down by the time the distance
        // shows.
        QVERIFY(!f.find<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());

        f.click(page, u"saveIcon"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        // Read only after the page has closed with "saved", since the post is asynchronous; before
        // that, the last entry would be another expense.
        const DepenseInfo saved = f.store().depenses.last();
        QCOMPARE(saved.montantTotal(), u"114.98"_s);
        QCOMPARE(saved.km(), u"29.60"_s);
        QCOMPARE(saved.retourDomicile(), u"1"_s);
    }

    // An emptied distance, or a distance or an amount in letters, is refused
    // at its field when saved, even once the field was left: nothing is
    // posted and the text stays as typed.
    void typedNumbersRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("distance emptied") << u"km"_s << u""_s << u"champ obligatoire"_s;
        QTest::newRow("distance in letters") << u"km"_s << u"douze"_s << u"doit être un nombre"_s;
        QTest::newRow("amount in letters") << u"montant"_s << u"abc"_s << u"doit être un nombre"_s;
        QTest::newRow("total in letters") << u"montantTotal"_s << u"dix"_s << u"doit être un nombre"_s;
    }
    void typedNumbersRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        DepensePageFixture f;
        DepensePage *page = f.open(f.addDepense(QString(), QString()));
        // The stored "0" appears as "0.00" once loaded, which shows that the form is filled and
        // ready for typing.
        QTRY_COMPARE(f.find<QLineEdit>(page, u"km"_s)->text(), u"0.00"_s);
        QVERIFY(!f.find<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        // Keyboard focus needs an active window; without it the hasFocus() waits below could not
        // succeed.
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        auto *edit = f.find<QLineEdit>(page, field);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        // An explicit delete is needed for the emptied row, where typed is "" and keyClicks sends
        // nothing.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // Leaving the field formats the amounts.
        f.find<QLineEdit>(page, u"refNum"_s)->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), typed);
        f.click(page, u"saveText"_s);
        QFETCH(QString, message);
        // Error labels are named after their field, as in "kmError" for "km".
        auto *label = f.find<QLabel>(page, field + u"Error"_s);
        QVERIFY(label);
        QTRY_COMPARE(label->text(), message);
        QVERIFY(label->isVisible());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), 0);
        // "<open>" is what closedWith() gives while the page has not closed.
        QCOMPARE(f.closedWith(), u"<open>"_s);
    }

    // The form takes no input until the expense is there.
    void noInputBeforeTheLoad()
    {
        DepensePageFixture f;
        const QString id = f.addDepense(QString(), QString());
        Fault slow;
        // Holds the reply back long enough for the busy overlay to be seen before the data
        // arrives.
        slow.delayMs = 300;
        f.service.setFault(u"getDepenseById_V1.php"_s, slow);
        DepensePage *page = f.open(id);
        auto *overlay = f.find<LoadingOverlay>(page, u"loadingOverlay"_s);
        QVERIFY(overlay->isBusy());
        QTRY_VERIFY(!overlay->isBusy());
        QCOMPARE(f.find<QPlainTextEdit>(page, u"descDepense"_s)->toPlainText(), u"Gants"_s);
        QCOMPARE(f.find<QLabel>(page, u"title"_s)->text(), u"Modif. dépense      "_s);
    }

    // An expense that could not be read shows no empty form to fill in and
    // save over it, until "Réessayer" has read it.
    void unreadDepense()
    {
        DepensePageFixture f;
        const QString id = f.addDepense(QString(), QString());
        f.service.setFault(u"getDepenseById_V1.php"_s, loadFault(u"status 500"_s, 200));
        DepensePage *page = f.open(id);
        auto *desc = f.find<QPlainTextEdit>(page, u"descDepense"_s);
        failThenRetry(f.service, page, u"getDepenseById_V1.php"_s, desc, f.find(page, u"saveText"_s));
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(desc->toPlainText(), u"Gants"_s);
    }

    // A demo expense's receipt comes from the stand-in's storage and shows.
    void demoDepensePhoto()
    {
        DepensePageFixture f;
        // This iterator points into the store's list and is used again after the page opens, so
        // nothing may be added to the list in between.
        const auto withPhoto = std::find_if(f.store().depenses.cbegin(), f.store().depenses.cend(),
                                            [](const DepenseInfo &d) { return !d.image1().isEmpty(); });
        QVERIFY(withPhoto != f.store().depenses.cend());
        DepensePage *page = f.open(withPhoto->idDepense());
        QTRY_COMPARE(f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString(),
                     f.dataFile(withPhoto->image1()));
    }

    void photos()
    {
        DepensePageFixture f;
        // The upper-case extension checks that a PDF is recognised whatever the case of its name.
        f.putObject(u"facture.PDF"_s, "%PDF-1.4\n");
        const QString id = f.addDepense(u"facture.PDF"_s, QString());
        DepensePage *page = f.open(id);
        auto *pdf = f.find<QToolButton>(page, u"photo1"_s);
        QTRY_COMPARE(pdf->property("shows").toString(), u"pdf"_s);
        QCOMPARE(f.find<QToolButton>(page, u"photo2"_s)->property("shows").toString(), u"camera"_s);
        pdf->click();
        // Compared right after the click, with no wait: the file was already fetched when the
        // button came to show "pdf".
        QCOMPARE(f.system.openedFiles,
                 (QList<QPair<QString, QString>>{{f.dataFile(u"facture.PDF"_s), u"application/pdf"_s}}));
        // No photo: they are not added from this screen.
        f.click(page, u"photo2"_s);
        QDialog *alert = nullptr;
        // The assignment is repeated on each try, so alert ends up holding the dialog once it is
        // shown.
        QTRY_VERIFY((alert = UiHelpers::shownDialog()));
        QCOMPARE(UiHelpers::labelText(alert, u"dialogTitle"_s), u"Ajout d'image"_s);
        QCOMPARE(UiHelpers::labelText(alert, u"dialogMessage"_s), u"Fonction indisponible sur Windows"_s);
        UiHelpers::answer(u"fermer"_s);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        // Leaving without a change closes with "<no result>", which is distinct from the "cancel"
        // given when changes are dropped.
        QTest::newRow("unchanged: no question, no result") << false << u""_s << u"<no result>"_s;
        QTest::newRow("Ne pas enregistrer") << true << u"Ne pas enregistrer"_s << u"cancel"_s;
        QTest::newRow("ENREGISTRER") << true << u"ENREGISTRER"_s << u"saved"_s;
    }
    void leaving()
    {
        QFETCH(bool, change);
        QFETCH(QString, answer);
        DepensePageFixture f;
        const QString id = f.addDepense(QString(), QString());
        DepensePage *page = f.open(id);
        // Typing has to wait for the load, as the form accepts no input before it ends.
        QTRY_VERIFY(!page->editor().isLoading());
        if (change)
            QTest::keyClicks(f.find<QLineEdit>(page, u"refNum"_s), u"R-1"_s);
        f.click(page, u"backButton"_s);
        if (change)
            UiHelpers::answer(answer);
        QFETCH(QString, result);
        QTRY_COMPARE(f.closedWith(), result);
        // Only the row that answers ENREGISTRER may post an update; the other two must leave the
        // stored expense alone.
        QCOMPARE(f.count(u"updateDepense_V1.php"_s), answer == u"ENREGISTRER"_s ? 1 : 0);
    }
};

QTEST_MAIN(TestDepensePage)
#include "tst_depensepage.moc"
