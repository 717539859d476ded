/*
 * Lays out the expense form and ties it to a DepenseEditor, which holds the data. Typing and
 * clicks go to the editor's methods; refresh() goes the other way and writes the editor's texts
 * and photos into the widgets. Signals are chosen, or texts compared, so that a refresh does not
 * come back as an edit. The form is built and connected before start() is called. Leaving a number
 * field has the amounts formatted, and the date is set through a picker, not typed.
 */
#include "reports/depensepage.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/placeholders.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/roundedphoto.h"
#include "foundation/ui/theme.h"
#include "platform/net/cloudstorage.h"
#include "platform/net/mapsclient.h"

namespace
{

// The drawing in pdfImage() uses fixed points for a 60-pixel square, so a new size here needs new
// points there.
constexpr int photoSide = 60;

QLineEdit *field(const QString &name, const QString &label, QVBoxLayout *column, QWidget *parent)
{
    column->addWidget(plainLabel(label, parent));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    column->addWidget(edit);
    return edit;
}

// A signed decimal being typed: digits, one point or comma, a leading sign.
void acceptDecimalsOnly(QLineEdit *edit)
{
    // A hint to input methods; the text itself is judged when the editor checks it on a save.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QToolButton *textButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(plainToolTip(text));
    return button;
}

// The PDF picture: a page with its corner folded and "PDF" across it.
QPixmap pdfImage()
{
    QPixmap out(photoSide, photoSide);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::color(Theme::Role::ExpenseMark), 2));
    p.setBrush(Qt::white);
    // The page runs from 14 to 48 across, and the step from (38, 6) to (48, 16) cuts its corner.
    // The band drawn next is wider, from 8 to 52, so it sticks out on both sides.
    p.drawPolygon(QPolygon({QPoint(14, 6), QPoint(38, 6), QPoint(48, 16), QPoint(48, 54), QPoint(14, 54)}));
    p.fillRect(QRect(8, 26, 44, 16), Theme::color(Theme::Role::ExpenseMark));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(QRect(8, 26, 44, 16), Qt::AlignCenter, QStringLiteral("PDF"));
    return out;
}

// A pole with a pennant on a clear 16-pixel square, shown in the destination field. The theme's
// colour is painted in when the icon is made, so a later change of theme does not reach it.
QIcon flagIcon()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::primaryColor(), 1.5));
    p.drawLine(QPointF(3, 1), QPointF(3, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::primaryColor());
    p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 5), QPoint(4, 9)}));
    return QIcon(glyph);
}

} // namespace

DepensePage::DepensePage(Session &session, const DepensePageArgs &args, const DepenseSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("depensePage"), parent)
{
    // An empty base URL leaves the client null, and the editor then does without photo transfers
    // or distances. A client that is made belongs to the page.
    CloudStorage *storage =
        seams.storageBaseUrl.isEmpty() ? nullptr : new CloudStorage(seams.storageBaseUrl, seams.storageBucket, this);
    MapsClient *maps = seams.mapsBaseUrl.isEmpty() ? nullptr : new MapsClient(seams.mapsBaseUrl, seams.mapsKey, this);
    // Today is read once, when the page opens: it dates a new expense and is the picker's
    // fallback.
    m_editor = new DepenseEditor(*seams.webService, session.license(), args,
                                 ScreenClock::orSystem(seams.clock).now().date(), storage, maps, this);

    // App bar: back arrow, title, "enreg." and the save icon.
    appBar()->setActionPointSize(12);
    Wiring wiring;
    wiring.save = [this] { m_editor->saveDepense(); };
    // Nothing is typed before the expense is there, nor while a request runs.
    wiring.busy = [this] { return !m_editor->acceptsInput(); };
    // The amount being typed is formatted before the save reads it.
    wiring.action = [this] {
        // Held weakly, so an action that runs after the editor is gone does nothing.
        QPointer<DepenseEditor> editor(m_editor);
        safeAppBarAction(this, [editor] {
            if (editor)
                editor->saveDepense();
        });
    };
    setModel(*m_editor, wiring);

    auto [scroll, form] = formScroll(this);
    m_form = form;
    setGatedBody(scroll, [this] { m_editor->reloadRecord(); });
    auto *column = new QVBoxLayout(m_form);

    // Date and reference.
    auto *row1 = new QHBoxLayout;
    auto *dateColumn = new QVBoxLayout;
    m_date = field(QStringLiteral("dateDepense"), QStringLiteral("Date dépense"), dateColumn, m_form);
    // Nothing is typed here; eventFilter() opens the picker on a click.
    m_date->setReadOnly(true);
    m_date->addAction(Theme::scalableIcon(Theme::Icon::CalendarToday, Theme::primaryColor()),
                      QLineEdit::LeadingPosition);
    m_date->installEventFilter(this);
    row1->addLayout(dateColumn, 1);
    auto *refColumn = new QVBoxLayout;
    m_refNum = field(QStringLiteral("refNum"), QStringLiteral("No Réf."), refColumn, m_form);
    m_refNum->setPlaceholderText(QStringLiteral("Numéro de référence pour vos dossiers"));
    QFont italic = m_refNum->font();
    italic.setItalic(true);
    m_refNum->setFont(italic);
    QAction *refHelp = m_refNum->addAction(Theme::scalableIcon(Theme::Icon::Description, Theme::primaryColor()),
                                           QLineEdit::LeadingPosition);
    refHelp->setToolTip(plainToolTip(QStringLiteral("Numéro de référence pour vos dossiers")));
    // textEdited comes from the user's typing and not from setText(), so texts written by
    // refresh() are not sent back as edits. The amounts and the distance are connected the same
    // way.
    connect(m_refNum, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(DepenseInfo::Field::refNum, text); });
    row1->addLayout(refColumn, 1);
    column->addLayout(row1);

    // Description.
    column->addWidget(plainLabel(QStringLiteral("Description de la dépense"), m_form));
    m_desc = noteBox(QStringLiteral("descDepense"), QStringLiteral("Description de la dépense"), m_form);
    m_desc->setMinimumHeight(70);
    connect(m_desc, &QPlainTextEdit::textChanged, m_editor, [this] {
        // textChanged also fires when the program sets the text, so the comparison is what tells
        // typing from a text the editor already has.
        if (m_desc->toPlainText() != m_editor->descDepense())
            m_editor->setText(DepenseInfo::Field::descDepense, m_desc->toPlainText());
    });
    column->addWidget(m_desc);

    addAmounts(column);

    // The trip.
    addTrip(column, maps);

    // The photos.
    auto *photos = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        // The editor counts its slots from 1, the array from 0. n is captured by value, so each
        // button keeps its own slot.
        const int n = i + 1;
        m_photo[i] = photoButton(QStringLiteral("photo%1").arg(n), photoSide, m_form);
        connect(m_photo[i], &QToolButton::clicked, this, [this, n] { tapPhoto(n); });
        photos->addWidget(m_photo[i]);
    }
    photos->addStretch();
    column->addLayout(photos);
    column->addStretch();

    // The bottom strip.
    QWidget *strip = band(QStringLiteral("bande"), this);
    auto *stripLayout = new QHBoxLayout(strip);
    auto *stripField = new QLineEdit(strip);
    stripField->setObjectName(QStringLiteral("bandeField"));
    stripField->setReadOnly(true);
    stripField->setFrame(false);
    Theme::setLook(stripField, "bandSearch");
    stripLayout->addWidget(stripField);
    layout()->addWidget(strip);

    addOverlay(this);

    // This signal reports focus moves in the whole application, so onFocusChanged() has to pick
    // out the fields of this page. With the page as receiver, the connection ends when the page
    // does.
    connect(qApp, &QApplication::focusChanged, this, &DepensePage::onFocusChanged);
    connect(m_editor, &DepenseEditor::depenseLoaded, this, [this] { closeKeyboard(this); });

    // Comes after the connections because start() emits at once; redraw() then shows the state it
    // left.
    m_editor->start();
    redraw();
}

// Two rows: an amount with its tax button beside a tax with its clear button.
void DepensePage::addAmounts(QVBoxLayout *column)
{
    // Builds one row and sets the two member pointers passed by reference. Object names grow from
    // the field names: "montant" gives "montantTaxes" and "montantError", "tps" gives "tpsClear".
    // amountError is a function and not a text, since the message changes after the row is built.
    // The buttons are returned unconnected, because the two rows do different things with them.
    const auto amountRow = [this, column](const QString &amountName, const QString &amountLabel, QLineEdit *&amount,
                                          std::function<QString()> amountError, const QString &taxName,
                                          const QString &taxLabel, QLineEdit *&tax) {
        auto *row = new QHBoxLayout;
        auto *left = new QVBoxLayout;
        amount = field(amountName, amountLabel, left, m_form);
        acceptDecimalsOnly(amount);
        auto *leftRow = new QHBoxLayout;
        leftRow->addWidget(amount, 1);
        QToolButton *calc =
            textButton(amountName + QStringLiteral("Taxes"), QStringLiteral("Calculer les taxes"), m_form);
        leftRow->addWidget(calc);
        left->addLayout(leftRow);
        left->addWidget(fieldMessage(amountName + QStringLiteral("Error"), m_form, std::move(amountError)));
        row->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        tax = field(taxName, taxLabel, right, m_form);
        // The taxes are set by the buttons or by a load, not typed, so they have no textEdited
        // connection below.
        tax->setReadOnly(true);
        auto *rightRow = new QHBoxLayout;
        rightRow->addWidget(tax, 1);
        QToolButton *clear = frameIconButton(m_form, Theme::Icon::Cancel, Theme::color(Theme::Role::Faint), 20,
                                             taxName + QStringLiteral("Clear"), QStringLiteral("Effacer"));
        rightRow->addWidget(clear);
        right->addLayout(rightRow);
        row->addLayout(right, 1);
        column->addLayout(row);
        return std::pair{calc, clear};
    };
    const auto [montantTaxes, tpsClear] = amountRow(
        QStringLiteral("montant"), QStringLiteral("Montant"), m_montant, [this] { return m_editor->montantError(); },
        QStringLiteral("tps"), QStringLiteral("TPS"), m_tps);
    const auto [totalTaxes, tvqClear] = amountRow(
        QStringLiteral("montantTotal"), QStringLiteral("Montant total"), m_total,
        [this] { return m_editor->totalError(); }, QStringLiteral("tvq"), QStringLiteral("TVQ"), m_tvq);
    connect(m_montant, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(DepenseInfo::Field::montantDepense, text); });
    connect(m_total, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(DepenseInfo::Field::montantTotal, text); });
    // Both buttons carry the same label but work in opposite directions: the first adds taxes to
    // the amount, the second takes them out of the total.
    connect(montantTaxes, &QToolButton::clicked, m_editor, &DepenseEditor::addTaxes);
    connect(totalTaxes, &QToolButton::clicked, m_editor, &DepenseEditor::removeTaxes);
    connect(tpsClear, &QToolButton::clicked, m_editor, &DepenseEditor::clearTps);
    connect(tvqClear, &QToolButton::clicked, m_editor, &DepenseEditor::clearTvq);
}

// The trip: where from and where to, the round trip and the distance.
void DepensePage::addTrip(QVBoxLayout *column, MapsClient *maps)
{
    m_dep = new AdresseAutocomplete(maps, m_form);
    m_dep->setObjectName(QStringLiteral("adresseDep"));
    connect(m_dep, &AdresseAutocomplete::changed, m_editor,
            [this] { m_editor->setText(DepenseInfo::Field::adresseDep, m_dep->text()); });
    column->addWidget(m_dep);
    m_dest = new AdresseAutocomplete(maps, m_form, flagIcon());
    m_dest->setObjectName(QStringLiteral("adresseDest"));
    connect(m_dest, &AdresseAutocomplete::changed, m_editor,
            [this] { m_editor->setText(DepenseInfo::Field::adresseDest, m_dest->text()); });
    column->addWidget(m_dest);

    auto *tripRow = new QHBoxLayout;
    m_retour = new QCheckBox(QStringLiteral("Aller-retour"), m_form);
    m_retour->setObjectName(QStringLiteral("retourDomicile"));
    // clicked, unlike toggled, is not sent by setChecked(), so refresh() does not raise an edit.
    // Ticking the box leaves the distance as it is until the calculation is asked for again.
    connect(m_retour, &QCheckBox::clicked, m_editor, &DepenseEditor::setRetourDomicile);
    tripRow->addWidget(m_retour);
    auto *kmColumn = new QVBoxLayout;
    m_km = field(QStringLiteral("km"), QStringLiteral("Distance KM"), kmColumn, m_form);
    acceptDecimalsOnly(m_km);
    connect(m_km, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(DepenseInfo::Field::km, text); });
    auto *kmRow = new QHBoxLayout;
    kmRow->addWidget(m_km, 1);
    QToolButton *kmButton = textButton(QStringLiteral("calculKm"), QStringLiteral("Calcul Kilométrage"), m_form);
    connect(kmButton, &QToolButton::clicked, m_editor, &DepenseEditor::calculateDistanceKm);
    kmRow->addWidget(kmButton);
    kmColumn->addLayout(kmRow);
    kmColumn->addWidget(fieldMessage(QStringLiteral("kmError"), m_form, [this] { return m_editor->kmError(); }));
    tripRow->addLayout(kmColumn, 1);
    column->addLayout(tripRow);
}

void DepensePage::refresh()
{
    const DepenseEditor &e = *m_editor;
    appBar()->setTitle(e.title());
    setIfDifferent(m_date, e.dateDepense());
    setIfDifferent(m_refNum, e.refNum());
    // Setting the text puts the cursor back at the start, so it is done just for a different text;
    // the blocker keeps textChanged from reporting it as typing.
    if (m_desc->toPlainText() != e.descDepense()) {
        const QSignalBlocker block(m_desc);
        m_desc->setPlainText(e.descDepense());
    }
    setIfDifferent(m_montant, e.montant());
    setIfDifferent(m_tps, e.tps());
    setIfDifferent(m_total, e.total());
    setIfDifferent(m_tvq, e.tvq());
    if (m_dep->text() != e.adresseDep())
        m_dep->setText(e.adresseDep());
    if (m_dest->text() != e.adresseDest())
        m_dest->setText(e.adresseDest());
    m_retour->setChecked(e.retourDomicile());
    setIfDifferent(m_km, e.km());

    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        QPixmap picture;
        // shows stays "camera" for an empty or missing photo, and also for a picture file that
        // does not load, so those cases share the add-photo picture below.
        QString shows = QStringLiteral("camera");
        switch (e.photo(n)) {
        case DepenseEditor::Photo::Pdf:
            picture = pdfImage();
            shows = QStringLiteral("pdf");
            break;
        case DepenseEditor::Photo::Picture:
            if (picture.load(e.photoPath(n)))
                shows = e.photoPath(n);
            break;
        case DepenseEditor::Photo::Empty:
        case DepenseEditor::Photo::Missing:
            break;
        }
        if (shows == QLatin1String("camera"))
            picture = cameraAddImage(QSize(photoSide, photoSide));
        m_photo[i]->setIcon(QIcon(roundedPhoto(picture, photoSide)));
        m_photo[i]->setProperty("shows", shows);
    }
}

void DepensePage::onFocusChanged(QWidget *old, QWidget *)
{
    // Leaving one of the five formats them all, so the loop stops at the first match; moves that
    // start elsewhere change nothing.
    for (QLineEdit *amount : {m_montant, m_tps, m_total, m_tvq, m_km}) {
        if (isInside(old, amount)) {
            m_editor->formatAmounts();
            return;
        }
    }
}

void DepensePage::showPickerDateDepense()
{
    // Held weakly, so a day picked after the editor is gone is dropped.
    QPointer<DepenseEditor> editor(m_editor);
    calendarDatePicker(this, QStringLiteral("dateDepense"), QStringLiteral("Date dépense"), m_editor->datePickerDate(),
                       [editor](const QDate &day) {
                           if (editor)
                               editor->setDateDepense(day);
                       });
}

void DepensePage::tapPhoto(int slot)
{
    // The alert is for a slot with nothing to open; a photo still being fetched counts as present,
    // so a tap on it shows nothing.
    if (!m_editor->openPhoto(slot))
        showSimpleAlert(this, QStringLiteral("Ajout d'image"), QStringLiteral("Fonction indisponible sur Windows"),
                        QStringLiteral("fermer"), Theme::color(Theme::Role::DialogButton));
}

bool DepensePage::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid for mouse events alone. acceptsInput()
    // keeps the picker shut while the expense loads or a request runs. The event goes on to the
    // base class in either case.
    if (watched == m_date && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_editor->acceptsInput())
        showPickerDateDepense();
    return RecordPage::eventFilter(watched, event);
}
