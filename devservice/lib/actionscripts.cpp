// Scripts of the appointment actions: status and border changes, the text
// messages recorded for sending, the extras of an appointment and the date
// text of a boarding stay. Failures answer with a text holding "error", the
// word these actions test.

#include <QLocale>

#include "devservice/lib/devservice.h"

namespace
{

// The day and time of decimal hours past the slot's date (a stay may end days later).
QString stayMoment(const CaseHoraire &c, const QString &hours, bool html)
{
    // Only the first ten characters are parsed, the yyyy-MM-dd part, so a time following the date
    // does not make it invalid.
    const QDate day = QDate::fromString(c.dateJour().left(10), Qt::ISODate);
    bool ok = false;
    // Rounding to whole minutes comes before the split into days, hours and minutes, so a fraction
    // carries over properly: 9.999 hours gives 600 minutes, hence 10:00 and not 9:60.
    const int minutes = qRound(hours.toDouble(&ok) * 60);
    // An empty string tells the caller that the date or the hours could not be read.
    if (!day.isValid() || !ok)
        return QString();
    // With hours at "33.5" there are 2010 minutes: 2010 / 1440 adds one day, and the remaining 570
    // minutes give 09:30.
    const QDate date = day.addDays(minutes / 1440);
    const QTime time(minutes % 1440 / 60, minutes % 60);
    // Day and month names come out in French whatever the locale of the machine.
    const QLocale fr(QLocale::French, QLocale::Canada);
    const QString d = fr.toString(date, QStringLiteral("dddd d MMMM"));
    const QString t = time.toString(QStringLiteral("HH:mm"));
    return html ? QStringLiteral("<b>%1</b> %2").arg(d, t) : d + QLatin1Char(' ') + t;
}

} // namespace

// The handlers run after this function has returned. They capture the service's own store and a
// pointer to the service, not copies, so both must outlive the registered scripts.
void registerActionScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("updateCaseStatut.php"), [&store, svc](const DevService::ScriptRequest &r) {
        CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire")));
        if (!c)
            return HttpResponse::text(QStringLiteral("error: RDV introuvable"));
        const QString idStatut = r.value(QStringLiteral("idStatut"));
        // The status is looked up before anything is set, so an unknown one leaves the appointment
        // as it was.
        const auto status = std::find_if(store.statuts.cbegin(), store.statuts.cend(),
                                         [&](const StatutInfo &s) { return s.idStatut() == idStatut; });
        if (status == store.statuts.cend())
            return HttpResponse::text(QStringLiteral("error: statut inconnu"));
        c->setIdStatut(idStatut);
        // The colour follows the status chosen; the border colour is left alone and has its own
        // script.
        c->setCouleur(status->couleur());
        // Care finished is when an appointment is billed: it keeps that
        // receipt number whatever its status becomes afterwards.
        if (idStatut == QLatin1String("8") && c->typeCase() == QLatin1String("1") && c->idRecu().isEmpty())
            c->setIdRecu(store.nextRecu());
        // Saved once the status, the colour and any new receipt number are all in place.
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    service.addScript(QStringLiteral("updateCaseBorderColor.php"), [&store, svc](const DevService::ScriptRequest &r) {
        CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire")));
        if (!c)
            return HttpResponse::text(QStringLiteral("error: RDV introuvable"));
        const QString color = r.value(QStringLiteral("borderColor"));
        // Accepts a # followed by six or eight characters, such as #FF8800 or #80FF8800.
        if (!color.startsWith(QLatin1Char('#')) || (color.size() != 7 && color.size() != 9))
            return HttpResponse::text(QStringLiteral("error: couleur invalide"));
        c->setBorderColor(color);
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes"));
    });

    // Both versions record the message; a reminder is sent with idCaseHoraire "0".
    auto recordSms = [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idCaseHoraire"));
        if (id != QLatin1String("0") && !findCase(store, id))
            return HttpResponse::text(QStringLiteral("error: RDV introuvable"));
        const QString tel = r.value(QStringLiteral("telCell"));
        if (tel.isEmpty())
            return HttpResponse::text(QStringLiteral("error: numéro de cellulaire absent"));
        const QString message = r.value(QStringLiteral("message"));
        // Trimming serves this test only: a message of nothing but spaces is refused, while any
        // other is recorded with its spaces as received.
        if (message.trimmed().isEmpty())
            return HttpResponse::text(QStringLiteral("error: message vide"));
        store.smsRecords.append({id, tel, message, r.value(QStringLiteral("type"))});
        return HttpResponse::text(QStringLiteral("succes"));
    };
    service.addScript(QStringLiteral("insertSendSms.php"), recordSms);
    service.addScript(QStringLiteral("insertSendSms_v1.php"), recordSms);

    service.addScript(QStringLiteral("getSoinsExtra.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idCaseHoraire"));
        // An appointment without extras, or an id that matches none, gives an empty list and not
        // an error.
        QList<SoinsExtraInfo> found;
        for (const SoinsExtraInfo &e : std::as_const(store.soinsExtras)) {
            if (e.idCaseHoraire() == id)
                found.append(e);
        }
        return jsonList(found);
    });

    service.addScript(QStringLiteral("GetPension_vRDV.php"), [&store](const DevService::ScriptRequest &r) {
        const CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire")));
        // The groomer name "pension" marks a boarding stay; any other appointment gets the same
        // answer as a missing one.
        if (!c || c->nomToiletteur() != QLatin1String("pension"))
            return HttpResponse::text(QStringLiteral("error: séjour introuvable"));
        const bool html = r.value(QStringLiteral("isHtml")) == QLatin1String("1");
        // Start and end are both counted from the slot's date, so an end of "57" falls two days
        // later at 09:00.
        const QString from = stayMoment(*c, c->hreDebut(), html);
        const QString to = stayMoment(*c, c->hreFin(), html);
        if (from.isEmpty() || to.isEmpty())
            return HttpResponse::text(QStringLiteral("error: dates du séjour invalides"));
        return HttpResponse::text(html ? QStringLiteral("Du %1<br>au %2").arg(from, to)
                                       : QStringLiteral("du %1 au %2").arg(from, to));
    });
}
