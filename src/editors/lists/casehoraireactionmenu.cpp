/*
 * Shows a four-entry menu for one appointment and carries out the chosen entry: mail the
 * appointment, mail or view the client's coming appointments, open an invitation, or open a
 * contact card. The record is stored when the menu opens and read again on the click. The list
 * entry asks the service for the client's records, turns them into HTML and then offers to view or
 * send the result. The invitation and the card are built as bytes, written to a local file and
 * opened.
 */
#include "editors/lists/casehoraireactionmenu.h"

#include <QRectF>
#include <QWidget>

#include "editors/actions/actiontexts.h"
#include "editors/actions/casehoraireactions.h"
#include "foundation/io/files.h"
#include "foundation/io/mailsenders.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/calendartext.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"

namespace
{

const QString titreListe = QStringLiteral("Envoi de la liste des futurs RDV");
const QString menuSansCourriel = QStringLiteral("Courriel non défini");

// Turns every line ending into CR LF. All endings become LF first, so an existing CR LF is not
// doubled: "a\r\nb\rc\n" becomes "a\nb\nc\n" and then "a\r\nb\r\nc\r\n".
QByteArray crlf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

QString menuNoteHtml(const QString &note)
{
    // The line breaks are put in after htmlText has run, so the tags are not themselves converted
    // as text.
    return htmlText(note).replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

QString futureCaseHoraireLine(const CaseHoraire &record)
{
    return record.dateJour() + QStringLiteral(" à ") + floatToTimeFormat(record.hreDebut()) + QStringLiteral(" (") +
           record.descSoins() + QStringLiteral(" pour ") + record.nomAnimal() + QStringLiteral(" avec ") +
           record.prenomToiletteur() + QLatin1Char(')');
}

// Builds the mail body from the salon's template and counts the kept appointments in lines. With
// no kept record the list and last-line placeholders are empty, but the HTML is still produced.
FutureList futureListHtml(const ParamAppInfo &params, const QList<CaseHoraire> &records, const QDateTime &now)
{
    FutureList out;
    QString listText;
    QString lastLine;
    for (const CaseHoraire &c : records) {
        // Set before the filter, so it ends as the last record of the whole list even when that
        // one is skipped. The client's name and address come from it, and an empty list leaves a
        // default record.
        out.listRecord = c;
        // Only the first ten characters are parsed, so a time after the date does no harm:
        // "2024-05-11 00:00" is read as "2024-05-11".
        const QDate day = QDate::fromString(c.dateJour().left(10), Qt::ISODate);
        // The day's midnight is compared with now, so today is left out whatever the hour. At
        // 09:00 on 2024-05-10, a slot on 2024-05-10 is skipped and one on 2024-05-11 is kept.
        // Unreadable dates and status "99" are skipped too.
        if (!day.isValid() || QDateTime(day, QTime(0, 0)) <= now || c.idStatut() == QLatin1String("99"))
            continue;
        lastLine = futureCaseHoraireLine(c);
        ++out.lines;
        listText += QStringLiteral("\n<p style=\"font-size: 14px; line-height: 150%;\"><span style=\"font-size: "
                                   "16px; line-height: 24px;\">") +
                    htmlText(lastLine) + QStringLiteral("</span></p>");
    }
    const CaseHoraire &r = out.listRecord;
    // Single values come from the last record, while vRDV takes the last kept line, so the two can
    // describe different appointments. The list goes in without htmlText because it is already
    // markup whose lines were converted one by one.
    out.html = replacePlaceholders(
        params.htmlListRdv(),
        {
            {QStringLiteral("vNomSalon"), htmlText(params.nomSalon())},
            {QStringLiteral("vNomClient"), htmlText(r.nomClient())},
            {QStringLiteral("vPrenomClient"), htmlText(r.prenomClient())},
            {QStringLiteral("vDateJour"), htmlText(r.dateJour())},
            {QStringLiteral("vNomAnimal"), htmlText(r.nomAnimal())},
            {QStringLiteral("vUrlLogo"), htmlText(params.urlLogo())},
            {QStringLiteral("vNoFacture"), htmlText(r.idRecu())},
            {QStringLiteral("vSoins"), htmlText(r.descSoins())},
            {QStringLiteral("vNoteRdv"), menuNoteHtml(r.noteRDV())},
            {QStringLiteral("vListRDV"), listText},
            {QStringLiteral("vRDV"), htmlText(lastLine)},
            {QStringLiteral("vToiletteur"), htmlText(r.prenomToiletteur())},
            {QStringLiteral("vLieu"), QString()},
            {QStringLiteral("vCondition"), params.rdvCondition()},
            {QStringLiteral("vTelSalon"), htmlText(phoneFormat(params.telSalon(), QStringLiteral("-")))},
        });
    return out;
}

QByteArray contactCardBytes(const CaseHoraire &record)
{
    return csvBytes(getVcfText(record.prenomClient(), record.nomClient(), record.telCell(), record.telMaison(),
                               record.nomAnimal(), record.nomFr(), record.adresseDep(), record.courriel()));
}

// An error from invitationText is passed on unchanged. The text gets CR LF endings because the
// iCalendar format requires them.
Result<QByteArray> personalInvitationBytes(const ParamAppInfo &params, const CaseHoraire &record)
{
    const Result<QString> text = invitationText(params, record);
    if (!text)
        return text.error();
    return crlf(*text);
}

CaseHoraireActionMenu::CaseHoraireActionMenu(QWidget *context, WebService *webService, Session *session,
                                             std::function<QDateTime()> now)
    : QObject(context), m_web(webService), m_session(session), m_now(std::move(now))
{
}

// Keeps one menu object per context widget, found by its object name among the direct children.
// The service and the time function are taken only when the object is created; later calls reuse
// the first ones.
CaseHoraireActionMenu *CaseHoraireActionMenu::of(QWidget *context, WebService *webService, Session *session,
                                                 std::function<QDateTime()> now)
{
    const QString name = QStringLiteral("appointmentActionMenu");
    auto *menu = context->findChild<CaseHoraireActionMenu *>(name, Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new CaseHoraireActionMenu(context, webService, session, std::move(now));
        menu->setObjectName(name);
    }
    // A reused object may hold the pointer from an earlier call, so the session is replaced each
    // time.
    menu->m_session = session;
    return menu;
}

QWidget *CaseHoraireActionMenu::widget() const
{
    return qobject_cast<QWidget *>(parent());
}

PopupMenu *CaseHoraireActionMenu::showMenuActionRDV(const CaseHoraire &record, const QPoint &globalPos)
{
    // The click handler receives only a title, so the record is copied here for the action to
    // find.
    m_selected = record;
    auto *menu = new PopupMenu;
    menu->backgroundColor = Theme::color(Theme::Role::BrandDeep);
    menu->lineColor = Theme::color(Theme::Role::MenuLine);
    menu->maxColumn = 2;
    MenuTextStyle style;
    style.color = Qt::white;
    style.pixelSize = 9;
    const QColor white(Qt::white);
    // The titles double as keys: onClickMenuActionRDV compares the clicked title with these same
    // constants, so both places must use them.
    menu->items = {MenuItem(itemCourriel, Theme::icon(Theme::Icon::Email, white), style),
                   MenuItem(itemListe, Theme::icon(Theme::Icon::List, white), style),
                   MenuItem(itemCalendrier, Theme::icon(Theme::Icon::CalendarMonth, white), style),
                   MenuItem(itemContact, Theme::icon(Theme::Icon::ContactPhone, white), style)};
    // The popup may outlive this object, so the handler checks a guarded pointer before using it.
    QPointer<CaseHoraireActionMenu> self(this);
    menu->onClickMenu = [self](const MenuItemProvider &item) {
        if (self)
            self->onClickMenuActionRDV(item.title);
    };
    // The menu is placed in window coordinates. Without a window the global position is used as it
    // is.
    QPointF at = globalPos;
    if (QWidget *window = widget() ? widget()->window() : nullptr)
        at = window->mapFromGlobal(globalPos);
    // The anchor is a one-pixel square centred on the point: for (100, 40) it runs from 99.5 to
    // 100.5 across and from 39.5 to 40.5 down.
    menu->show(widget(), QRectF(at.x() - 0.5, at.y() - 0.5, 1, 1));
    return menu;
}

// A title that matches no constant does nothing. Only the mail entry checks the session here; the
// other actions deal with a null session themselves.
void CaseHoraireActionMenu::onClickMenuActionRDV(const QString &title)
{
    if (title == itemCourriel) {
        if (m_session)
            mainScreenActions(widget(), m_web, m_session)->envoyerEmailRDV(m_selected);
    } else if (title == itemListe) {
        envoyerEmailListRDV(m_selected.idClient());
    } else if (title == itemCalendrier) {
        writeAndOpenICS(m_selected);
    } else if (title == itemContact) {
        writeAndOpenContact(m_selected);
    }
}

// Asks for the client's records and opens the list dialog when they arrive; without a service or a
// session nothing is sent. A failure at any stage shows a toast and stops before the dialog.
void CaseHoraireActionMenu::envoyerEmailListRDV(const QString &idClient)
{
    if (!m_web || !m_session)
        return;
    QPointer<CaseHoraireActionMenu> self(this);
    m_web->post(
        QStringLiteral("getCaseHoraireByClientVEmail.php"),
        m_session->form({{QStringLiteral("idClient"), idClient}, {QStringLiteral("idAnimal"), QStringLiteral("0")}}),
        this, [self](const ServiceReply &reply) {
            const Result<QString> text = textReply(reply);
            if (!text) {
                textToastBottom(self->widget(), text.errorText());
                return;
            }
            // Tested before parsing, so a reply that reports an error is shown in its own words
            // and not as a failed load.
            if (replyError(*text)) {
                textToast(self->widget(), *text);
                return;
            }
            const Result<QList<CaseHoraire>> records = strictLoad<CaseHoraire>(reply);
            if (!records) {
                textToastBottom(self->widget(), records.errorText());
                return;
            }
            // The time is read when the reply arrives, not when the entry was clicked, so the
            // filter uses the current moment.
            const QDateTime now = self->m_now ? self->m_now() : QDateTime::currentDateTime();
            const ParamAppInfo params = self->m_session ? self->m_session->params() : ParamAppInfo();
            self->showListDialog(futureListHtml(params, *records, now));
        });
}

// Offers to view the list or to send it. Both callbacks own a copy of the list, so they work after
// the reply handler has returned, and both do nothing once this object or its session is gone.
void CaseHoraireActionMenu::showListDialog(const FutureList &list)
{
    QPointer<CaseHoraireActionMenu> self(this);
    const QString courriel = list.listRecord.courriel();
    showDoubleActionDialog(
        widget(), titreListe, QStringLiteral("Que voulez-vous faire?") + QString(23, QLatin1Char(' ')),
        QStringLiteral("Annuler"), QStringLiteral("Visualiser"),
        [self, list] {
            if (self && self->m_session)
                mainScreenActions(self->widget(), self->m_web, self->m_session)
                    ->writeDataAndOpenFile(QStringLiteral("rdv.html"), list.html);
        },
        sendButtonText(courriel),
        [self, list, courriel] {
            if (!self || !self->m_session)
                return;
            // An empty address is tested before the format check, so the user is told that none is
            // defined and not that it is invalid.
            if (courriel.isEmpty()) {
                textToast(self->widget(), menuSansCourriel);
                return;
            }
            if (!isMailAddress(courriel)) {
                textToast(self->widget(), QStringLiteral("Courriel invalide: ") + courriel);
                return;
            }
            // The salon's name is read at the moment of sending, while the HTML was already filled
            // in when the reply came.
            const ParamAppInfo p = self->m_session->params();
            const QString subject = titreListe + QStringLiteral(" no ") + list.listRecord.idCaseHoraire() +
                                    QStringLiteral(" - ") + p.nomSalon();
            sendEmailSmtp(subject, list.html, courriel, p.nomSalon(), self, [self](const SmtpOutcome &outcome) {
                if (!outcome.ok)
                    textToastBottom(self->widget(), QStringLiteral("Échec de l'envoi du courriel: ") + outcome.error);
            });
            // This toast does not depend on the outcome; a failed send shows its own message from
            // the callback above.
            textToastBottom(self->widget(), titreListe + QStringLiteral(" envoyer à ") + courriel);
        });
}

// Writes the bytes and opens the file. The optional callback gets the full path after a successful
// write, or an empty string on failure.
void CaseHoraireActionMenu::writeAndOpen(const QString &fileName, const QByteArray &bytes,
                                         std::function<void(const QString &)> done)
{
    const std::optional<QString> path = localDataFile(fileName);
    // A name that gives no local path becomes a Format error carrying that name, so both failures
    // take the same exit below and the path is read only when it exists.
    const Result<bool> written =
        path ? writeFileBytes(*path, bytes) : Result<bool>(ServiceError::make(ServiceError::Kind::Format, fileName));
    if (!written) {
        textToastBottom(widget(), written.errorText());
        if (done)
            done(QString());
        return;
    }
    openWrittenFile(widget(), *path, QString());
    if (done)
        done(*path);
}

void CaseHoraireActionMenu::writeAndOpenICS(const CaseHoraire &record, std::function<void(const QString &)> done)
{
    // Without a session the invitation is built from default parameters instead of being refused.
    const ParamAppInfo params = m_session ? m_session->params() : ParamAppInfo();
    const Result<QByteArray> bytes = personalInvitationBytes(params, record);
    if (!bytes) {
        // No file is written when the invitation cannot be built, but the callback still runs with
        // an empty string, so a caller waiting for it gets an answer.
        textToast(widget(), bytes.errorText());
        if (done)
            done(QString());
        return;
    }
    writeAndOpen(QStringLiteral("invite.ics"), *bytes, std::move(done));
}

// Building the card has no error result, so only the write can fail, and writeAndOpen reports
// that. The callback is moved along and follows the same path-or-empty rule.
void CaseHoraireActionMenu::writeAndOpenContact(const CaseHoraire &record, std::function<void(const QString &)> done)
{
    writeAndOpen(QStringLiteral("contact.vcf"), contactCardBytes(record), std::move(done));
}
