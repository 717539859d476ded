/*
 * Carries out what a user picks for one appointment: posting status changes and SMS requests,
 * copying texts to the clipboard, and previewing or mailing the receipt and the appointment.
 * Builders elsewhere turn the record and settings into a Result; here a failed Result becomes a
 * toast and a good one goes on to post(), copy() or a dialog. Replies come back through callbacks,
 * which report errors and then run the screen's refresh hooks. Receipt and appointment mail load
 * the extras first, the mail then the stay text, and only afterwards open their dialog. The phone
 * menu relies on m_selected being set before a click arrives.
 */
#include "editors/actions/casehoraireactions.h"

#include <QLabel>
#include <QRectF>
#include <QTimer>

#include "editors/soinsextrarequests.h"
#include "foundation/io/files.h"
#include "foundation/io/links.h"
#include "foundation/io/mailsenders.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/mail/smtpsender.h"

namespace
{

const QString dialogMessage = QStringLiteral("Que voulez-vous faire?") + QString(23, QLatin1Char(' '));
const QString sansCourriel = QStringLiteral("Courriel non défini");

// These labels are also the keys onClickMenuSmsPhone compares against, so the spaces and line
// breaks inside them count. Both sides must keep using the same constants.
const QString itemSmsConf = QStringLiteral("Sms conf.");
const QString itemSoinsTermines = QStringLiteral("  Soins\nterminés");
const QString itemMessage1 = QStringLiteral("Message\n       1");
const QString itemMessage2 = QStringLiteral("Message\n       2");

// Line ends of the main screen's HTML files: CRLF everywhere.
QByteArray crlfUtf8(QString text)
{
    // Everything is reduced to LF before CRLF is put in. Without the first two steps an existing
    // CRLF would come out as CR CR LF; with them "a\r\nb\rc\n" becomes "a\nb\nc\n" and then
    // "a\r\nb\r\nc\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

// One plain address, or a toast and nothing sent.
bool recipientOk(QWidget *context, const QString &courriel)
{
    // An empty address gets its own message, because the invalid-address toast quotes the address
    // and would have nothing to show.
    if (courriel.isEmpty()) {
        textToast(context, sansCourriel);
        return false;
    }
    if (!isMailAddress(courriel)) {
        textToast(context, QStringLiteral("Courriel invalide: ") + courriel);
        return false;
    }
    return true;
}

} // namespace

// The screen widget is also the QObject parent, so this object is destroyed along with it.
// Service, session and widget are held as QPointers that turn null when their target goes.
CaseHoraireActions::CaseHoraireActions(ActionScreen screen, WebService *webService, Session *session,
                                       QWidget *screenWidget)
    : QObject(screenWidget), m_screen(screen), m_web(webService), m_session(session), m_widget(screenWidget)
{
}

QString CaseHoraireActions::license() const
{
    return m_session ? m_session->license() : QString();
}

// Read again at each call rather than kept, so a callback that calls it sees the settings of that
// moment. Without a session the caller gets default settings.
ParamAppInfo CaseHoraireActions::params() const
{
    return m_session ? m_session->params() : ParamAppInfo();
}

// Without a session this is empty, which counts as neither "autonome" nor "admin": the
// confirmation and care-finished choices then take the request branch and the reminder the copy
// branch.
QString CaseHoraireActions::typeCompte() const
{
    return m_session ? m_session->typeCompte() : QString();
}

void CaseHoraireActions::failToast(const QString &text)
{
    ToastWidget *toast = ToastView::createView(text, widget(), 5, ToastView::bottom);
    // Both the toast and its label may be missing, and then the text simply keeps its ordinary
    // look. The restyle follows the property because Qt style sheets don't re-evaluate property
    // selectors when a property changes.
    if (auto *box = toast ? toast->findChild<QLabel *>(QStringLiteral("toastBox")) : nullptr) {
        box->setProperty("failure", true);
        Theme::restyle(box);
    }
}

void CaseHoraireActions::endBusy()
{
    // The hook is optional, and calling an empty std::function would throw.
    if (m_busyEnded)
        m_busyEnded();
}

// Common path for the requests made by script name. The session's form comes first, then the
// caller's fields. A reply that textReply turns down is shown and ends the busy state; any other
// text goes to onText, which has to test replyError itself, since an error text from the service
// arrives there too. With no service or session nothing is posted and onText doesn't run.
void CaseHoraireActions::post(const QString &script, const QList<QPair<QString, QString>> &fields,
                              std::function<void(const QString &)> onText)
{
    if (!m_web || !m_session)
        return;
    Form form = m_session->form();
    for (const auto &[name, value] : fields)
        form.add(name, value);
    QPointer<CaseHoraireActions> self(this);
    m_web->post(script, form, this, [self, onText = std::move(onText)](const ServiceReply &reply) {
        const Result<QString> text = textReply(reply);
        if (!text) {
            self->failToast(text.errorText());
            self->endBusy();
            return;
        }
        onText(*text);
    });
}

// --- Status and messages ------------------------------------------------------

void CaseHoraireActions::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut, bool showToast)
{
    post(QStringLiteral("updateCaseStatut.php"),
         {{QStringLiteral("idCaseHoraire"), idCaseHoraire}, {QStringLiteral("idStatut"), idStatut}},
         [this, showToast](const QString &text) {
             if (replyError(text)) {
                 // showToast = false silences a refusal on the main screen only; the other screens
                 // show it whatever the flag says.
                 if (showToast || m_screen != ActionScreen::MainScreen)
                     textToast(widget(), text);
                 return;
             }
             // Reached only when the service accepted the change, so a refused status doesn't
             // trigger a redraw.
             if (m_statusRefresh)
                 m_statusRefresh();
         });
}

void CaseHoraireActions::postSms(const Result<SmsRequest> &request)
{
    // A request that could not be built stops here with its reason, and nothing is posted.
    if (!request) {
        textToast(widget(), request.errorText());
        return;
    }
    post(request->script, request->fields(), [this](const QString &text) {
        // An error reply is shown word for word; any other reply is replaced by the fixed notice.
        textToast(widget(), replyError(text) ? text : QStringLiteral("Message envoyé"));
    });
}

void CaseHoraireActions::copy(const Result<QString> &text)
{
    // On failure the clipboard keeps what it held, so the user can't paste a half-built message.
    if (!text) {
        textToast(widget(), text.errorText());
        return;
    }
    copyToClipboard(widget(), *text);
}

void CaseHoraireActions::sendSmsConfirmation(const CaseHoraire &record)
{
    postSms(confirmationRequest(m_screen, params(), record));
}

// Copies the text for sending by hand and leaves the status alone. The "0" asks for the stay text
// without HTML, where the appointment mail passes "1". For an appointment that is not a boarding
// stay the copy happens within this call, with an empty stay text.
void CaseHoraireActions::sendSmsConfirmationCell(const CaseHoraire &record)
{
    // The stay text is asked before anything is replaced, so the settings
    // used are those of the moment the reply arrives.
    loadStayText(record, QStringLiteral("0"),
                 [this, record](const QString &stayText) { copy(confirmationCellText(params(), record, stayText)); });
}

void CaseHoraireActions::sendSmsSoinsTermines(const CaseHoraire &record)
{
    postSms(soinsTerminesRequest(params(), record));
}

void CaseHoraireActions::sendPhoneSmsSoinsTermine(const CaseHoraire &record, const ParamAppInfo &settings)
{
    // The status goes out whether or not the text can be built afterwards. "8" is the same status
    // choisirSoinsTermines sets.
    updateStatutCaseHoraire(record.idCaseHoraire(), QStringLiteral("8"));
    copy(phoneSoinsTermineText(m_screen, settings, record));
}

void CaseHoraireActions::sendPhoneSmsMsg1(const CaseHoraire &record)
{
    // The template comes from the settings, and unlike the care-finished entry this one changes no
    // status.
    copy(phoneMessageText(params().msg1(), params(), record));
}

void CaseHoraireActions::sendPhoneSmsMsg2(const CaseHoraire &record)
{
    copy(phoneMessageText(params().msg2(), params(), record));
}

void CaseHoraireActions::sendSmsRappel(const CaseHoraire &record)
{
    postSms(rappelRequest(params(), record));
}

void CaseHoraireActions::sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire,
                                               const QString &telCell)
{
    // The id and the phone number are passed beside the record, so the request can cover a group
    // while the record supplies the details.
    postSms(confirmationGroupRequest(params(), record, idCaseHoraire, telCell));
}

void CaseHoraireActions::sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell)
{
    postSms(soinsTerminesGroupRequest(params(), idCaseHoraire, telCell));
}

void CaseHoraireActions::choisirSmsConfirmation(const CaseHoraire &record, MenuSource source)
{
    // The message step below doesn't look at the outcome of this change: a refused status shows
    // its own toast and the message still goes ahead.
    updateStatutCaseHoraire(record.idCaseHoraire(), QStringLiteral("2"));
    // For "autonome", CalendarMenu copies the hand-written confirmation at once, while TileMenu
    // and ClientStatusMenu go through the cell text, which fetches the dates of a boarding stay
    // first. Other account types, and AlwaysRequest for any type, post the SMS request.
    if (source == MenuSource::AlwaysRequest || typeCompte() != QLatin1String("autonome"))
        sendSmsConfirmation(record);
    else if (source == MenuSource::CalendarMenu)
        copy(handConfirmationText(params(), record));
    else
        sendSmsConfirmationCell(record);
}

void CaseHoraireActions::choisirSoinsTermines(const CaseHoraire &record, MenuSource source)
{
    updateStatutCaseHoraire(record.idCaseHoraire(), QStringLiteral("8"));
    // Example: "autonome" with TileMenu sets status "8" and copies the text; the same account with
    // ClientStatusMenu sets "8" and stops there; "admin" posts the request from either menu.
    if (source == MenuSource::AlwaysRequest || typeCompte() != QLatin1String("autonome"))
        sendSmsSoinsTermines(record);
    else if (source != MenuSource::ClientStatusMenu)
        copy(handSoinsTerminesText(params(), record.nomAnimal()));
}

void CaseHoraireActions::choisirSmsConfirmationGroupe(const CaseHoraire &first, const QString &idCaseHoraire,
                                                      const QString &telCell)
{
    // The copied text is built from the first record alone; the request instead carries the
    // group's id and phone number.
    if (typeCompte() == QLatin1String("autonome"))
        copy(handConfirmationText(params(), first));
    else
        sendSmsConfirmationV2(first, idCaseHoraire, telCell);
}

void CaseHoraireActions::choisirSoinsTerminesGroupe(const QString &idCaseHoraire, const QString &telCell)
{
    // The general wording stands where the single form puts the animal's name, as a group may hold
    // several animals.
    if (typeCompte() == QLatin1String("autonome"))
        copy(handSoinsTerminesText(params(), QStringLiteral("vos animaux")));
    else
        sendSmsSoinsTerminesV2(idCaseHoraire, telCell);
}

void CaseHoraireActions::choisirRappel(const CaseHoraire &record)
{
    // The test is the reverse of the "autonome" checks above: only "admin" posts, so an empty or
    // unknown account type copies.
    if (typeCompte() == QLatin1String("admin"))
        sendSmsRappel(record);
    else
        copy(rappelText(params(), record));
}

PopupMenu *CaseHoraireActions::showMenuSmsPhone(const CaseHoraire &record, const QPoint &globalPos)
{
    // Kept as a copy, because the click comes after this method has returned. Opening the menu for
    // another appointment replaces it, so a choice acts on the record of the latest opening.
    m_selected = record;
    auto *menu = new PopupMenu;
    menu->backgroundColor = Theme::color(Theme::Role::BrandDeep);
    menu->lineColor = Theme::color(Theme::Role::MenuLine);
    menu->maxColumn = 2;
    MenuTextStyle style;
    style.color = Qt::white;
    style.pixelSize = 9;
    const QList<QPair<QString, Theme::Icon>> items = {{itemSmsConf, Theme::Icon::SmsFailed},
                                                      {itemSoinsTermines, Theme::Icon::Message},
                                                      {itemMessage1, Theme::Icon::ChatBubbleOutline},
                                                      {itemMessage2, Theme::Icon::ChatBubbleOutline}};
    for (const auto &[title, icon] : items)
        menu->items.append(MenuItem(title, Theme::icon(icon, Qt::white), style));
    // The menu is not a child of this object and may still be open when it is destroyed, so the
    // click goes through a guarded pointer.
    QPointer<CaseHoraireActions> self(this);
    menu->onClickMenu = [self](const MenuItemProvider &item) {
        if (self)
            self->onClickMenuSmsPhone(item.title);
    };
    QPointF at = globalPos;
    // The popup is placed in window coordinates. Without a window the global point is used
    // unchanged.
    if (QWidget *window = widget() ? widget()->window() : nullptr)
        at = window->mapFromGlobal(globalPos);
    // The anchor is a one-pixel square centred on the point: (120, 80) gives a rectangle from
    // (119.5, 79.5) to (120.5, 80.5).
    menu->show(widget(), QRectF(at.x() - 0.5, at.y() - 0.5, 1, 1));
    return menu;
}

// Finds the action by comparing the title with the label constants; a title that matches none does
// nothing. Of the four entries only the care-finished one also changes the status.
void CaseHoraireActions::onClickMenuSmsPhone(const QString &title)
{
    if (title == itemSoinsTermines)
        sendPhoneSmsSoinsTermine(m_selected, params());
    else if (title == itemSmsConf)
        sendSmsConfirmationCell(m_selected);
    else if (title == itemMessage1)
        sendPhoneSmsMsg1(m_selected);
    else if (title == itemMessage2)
        sendPhoneSmsMsg2(m_selected);
}

// --- Extras and stay text -------------------------------------------------------

void CaseHoraireActions::loadExtras(const CaseHoraire &record, std::function<void(const QList<SoinsExtraInfo> &)> next)
{
    // Without service or session the chain ends here and next doesn't run.
    if (!m_web || !m_session)
        return;
    QPointer<CaseHoraireActions> self(this);
    SoinsExtraRequests::forCase({*m_web, *m_session}, record.idCaseHoraire(), this,
                                [self, next = std::move(next)](const SoinsExtraRequests::Extras &reply) {
                                    // A refusal from the service is shown as an ordinary toast,
                                    // whereas records that could not be obtained get the failure
                                    // look. Either way the busy state ends and next is skipped. An
                                    // empty list is no failure and goes on to next.
                                    if (reply.refusal) {
                                        textToast(self->widget(), *reply.refusal);
                                        self->endBusy();
                                        return;
                                    }
                                    const Result<QList<SoinsExtraInfo>> &extras = reply.records;
                                    if (!extras) {
                                        self->failToast(extras.errorText());
                                        self->endBusy();
                                        return;
                                    }
                                    next(*extras);
                                });
}

void CaseHoraireActions::loadStayText(const CaseHoraire &record, const QString &isHtml,
                                      std::function<void(const QString &)> next)
{
    // Only a boarding stay needs the service. For the others next runs before this method returns,
    // so callers can't count on a delay.
    if (!isPension(record)) {
        next(QString());
        return;
    }
    post(QStringLiteral("GetPension_vRDV.php"),
         {{QStringLiteral("idCaseHoraire"), record.idCaseHoraire()}, {QStringLiteral("isHtml"), isHtml}},
         [this, next = std::move(next)](const QString &text) {
             // Trimming first makes a reply of blanks or line ends count as empty, so it ends in
             // the "introuvables" toast.
             const QString stay = text.trimmed();
             // Never let an error or nothing reach a client in place of a date.
             if (stay.isEmpty() || replyError(stay)) {
                 failToast(stay.isEmpty() ? QStringLiteral("Dates du séjour introuvables") : stay);
                 endBusy();
                 return;
             }
             next(stay);
         });
}

// --- Files ---------------------------------------------------------------------

void CaseHoraireActions::writeDataAndOpenFile(const QString &fileName, const QString &text,
                                              std::function<void(const QString &)> done)
{
    // The screen variant decides the file name, the line ends, the type it is opened with and when
    // done runs.
    const bool main = m_screen == ActionScreen::MainScreen;
    QString name = fileName;
    // Apostrophes are dropped from the name on the main screen: "l'avis.html" is written as
    // "lavis.html".
    if (main)
        name.remove(QLatin1Char('\''));
    const std::optional<QString> path = localDataFile(name);
    // The check on path comes first, so no write is tried without one. A missing path and a failed
    // write end the same way, with an empty string for done.
    const bool written = path && writeFileBytes(*path, main ? crlfUtf8(text) : text.toUtf8());
    if (!written) {
        if (done)
            done(QString());
        return;
    }
    // On the main screen done comes 200 ms after this method has returned; on the others it runs
    // inside the call. The timer has this object as its context, so destroying it first cancels
    // the callback.
    if (main) {
        openWrittenFile(m_widget, *path, QStringLiteral("text/html"));
        // The default application gets a moment before anything else runs.
        QTimer::singleShot(200, this, [done, p = *path] {
            if (done)
                done(p);
        });
        return;
    }
    openWrittenFile(m_widget, *path, QString());
    if (done)
        done(*path);
}

// --- Receipt -------------------------------------------------------------------

void CaseHoraireActions::envoyerRecu(const CaseHoraire &record, std::function<void()> shown)
{
    QPointer<CaseHoraireActions> self(this);
    loadExtras(record, [self, record, shown](const QList<SoinsExtraInfo> &extras) {
        // The extras are turned into rows once. A later build on the main screen renews the
        // settings but reuses these rows and this copy of the record.
        const RecuExtras rows = receiptExtraRows(self->m_screen, extras);
        // The main screen fills the template at each press, with its settings
        // of that moment; the other screens once, before the dialog.
        auto build = [self, record, rows]() -> Result<QString> {
            return getHtmlRecu(self->m_screen, self->params(), record, rows.rows, rows.total);
        };
        // Stays empty on the main screen, which makes html() below build anew at each press. On
        // the other screens it holds the one text that both buttons share.
        std::optional<QString> built;
        if (self->m_screen != ActionScreen::MainScreen) {
            const Result<QString> html = build();
            // A template that can't be filled stops the action before the dialog opens; the busy
            // state ends and shown is not called.
            if (!html) {
                self->textToastOrFail(html.errorText());
                return;
            }
            built = *html;
        }
        auto html = [build, built]() -> Result<QString> { return built ? Result<QString>(*built) : build(); };
        const QString courriel = record.courriel();
        showDoubleActionDialog(
            self->widget(), QStringLiteral("Envoi du reçu"), dialogMessage, QStringLiteral("Annuler"),
            QStringLiteral("Visualiser"),
            [self, html] {
                // The dialog can outlive the actions object, and html() may dereference self, so
                // this test has to come before it. The send button does the same.
                if (!self)
                    return;
                const Result<QString> text = html();
                if (text)
                    self->writeDataAndOpenFile(QStringLiteral("recu.html"), *text);
                else
                    textToast(self->widget(), text.errorText());
            },
            sendButtonText(courriel),
            [self, html, record] {
                if (!self)
                    return;
                // Checked at the press rather than before the dialog, so a record without a usable
                // address can still be previewed.
                if (!recipientOk(self->widget(), record.courriel()))
                    return;
                const Result<QString> text = html();
                if (!text) {
                    textToast(self->widget(), text.errorText());
                    return;
                }
                // One snapshot serves both the subject and the sender name, so the two can't come
                // from different settings.
                const ParamAppInfo p = self->params();
                sendEmailSmtp(receiptMailSubject(p, record), *text, record.courriel(), p.nomSalon(), self,
                              [self](const SmtpOutcome &outcome) {
                                  // Only a failure is reported here; the notice below is shown as
                                  // soon as the mail has been handed over, without waiting for
                                  // this outcome.
                                  if (!outcome.ok)
                                      self->failToast(QStringLiteral("Échec de l'envoi du courriel: ") + outcome.error);
                              });
                // The long notice: a second in the centre was gone before
                // the address could be read.
                textToastBottom(self->widget(), QStringLiteral("Reçu envoyer à ") + record.courriel());
            });
        // The busy state lasts through the loading and ends once the dialog call has returned;
        // shown follows it.
        self->endBusy();
        if (shown)
            shown();
    });
}

void CaseHoraireActions::textToastOrFail(const QString &text)
{
    textToast(widget(), text);
    endBusy();
}

// --- Appointment mail -------------------------------------------------------------

void CaseHoraireActions::envoyerEmailRDV(const CaseHoraire &record, std::function<void()> shown)
{
    // Loads one thing after the other: the extras, then the stay text, then the dialog. A failure
    // in either load ends the busy state there, and no dialog appears.
    QPointer<CaseHoraireActions> self(this);
    loadExtras(record, [self, record, shown](const QList<SoinsExtraInfo> &extras) {
        const QString rows = rdvExtraRows(extras);
        self->loadStayText(record, QStringLiteral("1"), [self, record, rows, shown](const QString &stayText) {
            auto build = [self, record, rows, stayText]() -> Result<QString> {
                return getHtmlRDV(self->m_screen, self->params(), record, rows, stayText);
            };
            // Same rule as for the receipt: empty on the main screen, so each press builds with
            // current settings, and filled once on the other screens.
            std::optional<QString> built;
            if (self->m_screen != ActionScreen::MainScreen) {
                const Result<QString> html = build();
                if (!html) {
                    self->textToastOrFail(html.errorText());
                    return;
                }
                built = *html;
            }
            auto html = [build, built]() -> Result<QString> { return built ? Result<QString>(*built) : build(); };
            showDoubleActionDialog(
                self->widget(), QStringLiteral("Envoi du RDV"), dialogMessage, QStringLiteral("Annuler"),
                QStringLiteral("Visualiser"),
                [self, html] {
                    if (!self)
                        return;
                    const Result<QString> text = html();
                    if (text)
                        self->writeDataAndOpenFile(QStringLiteral("rdv.html"), *text);
                    else
                        textToast(self->widget(), text.errorText());
                },
                sendButtonText(record.courriel()),
                [self, html, record] {
                    if (!self)
                        return;
                    // The address is tested before the text is built, so a bad one costs no work
                    // and shows a single toast.
                    if (!recipientOk(self->widget(), record.courriel()))
                        return;
                    const Result<QString> text = html();
                    if (text)
                        self->mailCaseHoraire(record, *text);
                    else
                        textToast(self->widget(), text.errorText());
                });
            self->endBusy();
            if (shown)
                shown();
        });
    });
}

void CaseHoraireActions::mailCaseHoraire(const CaseHoraire &record, const QString &html)
{
    const ParamAppInfo p = params();
    // Invitation and subject are both built before anything is sent, so no mail leaves with one of
    // them missing. If both fail, the invitation's error is the one shown.
    const Result<QString> ics = invitationText(p, record);
    const Result<QString> subject = rdvMailSubject(p, record);
    if (!ics || !subject) {
        textToast(widget(), ics ? subject.errorText() : ics.errorText());
        return;
    }
    // Each mail carries its own invitation, so two mails in flight never swap them.
    MailAttachment invite = SmtpSender::attachmentFor(QStringLiteral("invite.ics"));
    // The content travels as bytes in memory, with no file path for the sender to read from.
    invite.path.clear();
    invite.data = ics->toUtf8();
    QPointer<CaseHoraireActions> self(this);
    // The callback needs nothing but the id, so the rest of the record isn't kept until the server
    // answers.
    const QString id = record.idCaseHoraire();
    sendEmailSmtpWithAttachments(
        *subject, html, record.courriel(), p.nomSalon(), {invite}, this, [self, id](const SmtpOutcome &outcome) {
            if (!outcome.ok) {
                self->failToast(QStringLiteral("Échec de l'envoi du courriel: ") + outcome.error);
                return;
            }
            // The orange border says the mail left: only once the server took it.
            self->updateBorderColorCaseHoraire(id);
        });
    textToastBottom(widget(), QStringLiteral("RDV envoyer à ") + record.courriel());
}

void CaseHoraireActions::updateBorderColorCaseHoraire(const QString &idCaseHoraire)
{
    post(QStringLiteral("updateCaseBorderColor.php"),
         {{QStringLiteral("idCaseHoraire"), idCaseHoraire}, {QStringLiteral("borderColor"), mailSentBorderColorHex()}},
         [this](const QString &text) {
             // A refused colour change is only shown; the mail has already gone and is not
             // affected.
             if (replyError(text)) {
                 textToast(widget(), text);
                 return;
             }
             if (m_borderRefresh)
                 m_borderRefresh();
         });
}

// --- The main screen's hook ----------------------------------------------------------

Session *nearestSession(QWidget *context)
{
    // The search begins at context itself and climbs through its parents. For a button in a panel
    // in a window that holds the Session, it tries button, panel, window. Looking at direct
    // children only keeps it from picking a Session buried in another branch. A null context skips
    // the loop and gives null.
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *session = o->findChild<Session *>(QString(), Qt::FindDirectChildrenOnly))
            return session;
    }
    return nullptr;
}

// The object name is what lets a second call find the first instance instead of making another.
// context must not be null. webService counts only when the instance is made.
CaseHoraireActions *mainScreenActions(QWidget *context, WebService *webService, Session *session)
{
    const QString name = QStringLiteral("mainScreenActions");
    auto *actions = context->findChild<CaseHoraireActions *>(name, Qt::FindDirectChildrenOnly);
    if (!actions) {
        actions = new CaseHoraireActions(ActionScreen::MainScreen, webService, session, context);
        actions->setObjectName(name);
    }
    // Needed for an instance that already exists, which would otherwise go on using the session of
    // an earlier call.
    actions->setSession(session);
    return actions;
}

RecuHook mainScreenRecus(WebService *webService, SessionLookup lookup)
{
    // The returned hook can be kept longer than the service lives; the guarded pointer lets it
    // notice that.
    QPointer<WebService> web(webService);
    return [web, lookup = std::move(lookup)](QWidget *context, const CaseHoraire &record, std::function<void()> shown) {
        // Looked up at each call, so a session replaced since the hook was made is picked up. A
        // null context or an empty lookup gives no session.
        Session *session = context && lookup ? lookup(context) : nullptr;
        // The receipt is not started in this case, and shown isn't called.
        if (!session || !web) {
            textToast(context, QStringLiteral("Envoi du reçu indisponible"));
            return;
        }
        mainScreenActions(context, web, session)->envoyerRecu(record, std::move(shown));
    };
}
