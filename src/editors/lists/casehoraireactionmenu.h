#pragma once

// The main screen's appointment action menu: the appointment mail, the list
// of the client's future appointments (viewed or mailed), the personal
// calendar file "invite.ics" and the contact card "contact.vcf".

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

#include "foundation/core/result.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/paramappinfo.h"

class PopupMenu;
class QWidget;
class Session;
class WebService;

// One line of the list: "2024-05-20 à 09:30 (Bain pour Filou avec Julie)".
QString futureCaseHoraireLine(const CaseHoraire &record);

struct FutureList {
    QString html;
    // The reply's last record, whatever its date or status: the mail's
    // recipient and subject number come from it.
    CaseHoraire listRecord;
    int lines = 0;
};
// Fills htmlListRdv with the appointments dated after now and not
// cancelled; values are escaped as HTML.
FutureList futureListHtml(const ParamAppInfo &params, const QList<CaseHoraire> &records, const QDateTime &now);

// The files of the menu, as bytes: the card in ISO-8859-1 and the invitation
// in UTF-8 (a name with "œ" survives), both with CRLF line ends.
QByteArray contactCardBytes(const CaseHoraire &record);
Result<QByteArray> personalInvitationBytes(const ParamAppInfo &params, const CaseHoraire &record);

class CaseHoraireActionMenu : public QObject
{
    Q_OBJECT
public:
    static inline const QString itemCourriel = QStringLiteral("Courriel\n   RDV");
    static inline const QString itemListe = QStringLiteral("Liste\nRDV");
    static inline const QString itemCalendrier = QStringLiteral("Calendrier\n    perso");
    static inline const QString itemContact = QStringLiteral("  Ajout\ncontact");

    // Lives as a child of context (the main screen), made on first use.
    static CaseHoraireActionMenu *of(QWidget *context, WebService *webService, Session *session,
                                     std::function<QDateTime()> now);

    // Remembers the record and shows the menu over the global position.
    PopupMenu *showMenuActionRDV(const CaseHoraire &record, const QPoint &globalPos);
    void onClickMenuActionRDV(const QString &title);
    const CaseHoraire &selectedCaseHoraire() const { return m_selected; }

    void envoyerEmailListRDV(const QString &idClient);
    // Each gives the written path to done, "" when nothing was written.
    void writeAndOpenICS(const CaseHoraire &record, std::function<void(const QString &)> done = {});
    void writeAndOpenContact(const CaseHoraire &record, std::function<void(const QString &)> done = {});

private:
    CaseHoraireActionMenu(QWidget *context, WebService *webService, Session *session, std::function<QDateTime()> now);
    QWidget *widget() const;
    void writeAndOpen(const QString &fileName, const QByteArray &bytes, std::function<void(const QString &)> done);
    void showListDialog(const FutureList &list);

    QPointer<WebService> m_web;
    QPointer<Session> m_session;
    std::function<QDateTime()> m_now;
    CaseHoraire m_selected;
};
