// Scripts of the calendar interactions: the day actions of the cell menu
// (the pause and lunch slots, holidays and days off, opening and closing, the
// recomputed availabilities), the paste of copied or cut slots, and the
// slots of a group fetched by their ids. The note of the day goes through the
// non-availability editor's save. Refusals answer with a text holding
// "erreur" or "error", as each script's caller tests.

#include <QRegularExpression>

#include "devservice/lib/devservice.h"
#include "foundation/text/fixedwords.h"

namespace
{

// Checks the values of a request, changes the slot list of the demo store, saves it and answers
// with a short text. The registration function at the end ties each script name to a lambda, which
// passes its values to addSlot, addDay or pasteSlots, or answers by itself. Those three share
// store.cases and keep one order: refuse first, change next, save once at the end, so a refused
// request leaves the slots as they were. The groomer lookup used by these checks returns a pointer
// into the store's own lists, not a copy.
const ToiletteurInfo *interactionFindToiletteur(const DemoStore &store, const QString &id)
{
    // The lists are walked through pointers, so the returned address belongs to the store and not
    // to a temporary. An id present in both lists gives the entry of store.toiletteurs.
    for (const QList<ToiletteurInfo> *list : {&store.toiletteurs, &store.toiletteursPension}) {
        for (const ToiletteurInfo &t : *list) {
            if (t.idToiletteur() == id)
                return &t;
        }
    }
    return nullptr;
}

// Refuses empty text and days the calendar lacks, such as 2024-02-30. addSlot, addDay and
// pasteSlots store the text itself, not a parsed date, so this test must come before they write
// it.
bool isDate(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate).isValid();
}

// Hours are decimal numbers, 9.5 being half past nine, from 0 to 48 with both ends allowed. The
// value is written even when the text is refused (0 for unreadable text), so callers test the
// result before they use it.
bool interactionIsHours(const QString &text, double *value = nullptr)
{
    bool ok = false;
    const double hours = text.toDouble(&ok);
    if (value)
        *value = hours;
    return ok && hours >= 0 && hours <= 48;
}

// A slot holds its own copy of the groomer's names beside the id. Setting the three together keeps
// a moved slot from showing the previous groomer's name.
void setToiletteur(CaseHoraire &c, const ToiletteurInfo &t)
{
    c.setIdToiletteur(t.idToiletteur());
    c.setPrenomToiletteur(t.prenomToiletteur());
    c.setNomToiletteur(t.nomToiletteur());
}

// A non-availability slot of a groomer's day.
HttpResponse addSlot(DemoStore &store, DevService *svc, const QString &id, const QString &date, const QString &debut,
                     const QString &fin, const QString &type, const QString &toiletteur, const QString &note,
                     const QString &border)
{
    const ToiletteurInfo *t = interactionFindToiletteur(store, toiletteur);
    if (!t)
        return HttpResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
    double from = 0;
    double to = 0;
    // The two hours are filled by the tests to the left, so the comparison must stay last. Equal
    // hours pass here, while addDay refuses them.
    if (!isDate(date) || !interactionIsHours(debut, &from) || !interactionIsHours(fin, &to) || to < from)
        return HttpResponse::text(QStringLiteral("erreur: date ou heures invalides"));
    CaseHoraire *c = nullptr;
    // An empty id or "0" asks for a new slot; another id must name a stored one, which is then
    // overwritten in place.
    if (!id.isEmpty() && id != QLatin1String("0")) {
        c = findCase(store, id);
        if (!c)
            return HttpResponse::text(QStringLiteral("erreur: case introuvable"));
    } else {
        // Only new slots of type "-99" are limited to one per groomer and day. One with status
        // "99" does not count, so another can be added beside it. The answer "doublon" leaves the
        // store unchanged.
        if (type == QLatin1String("-99")) {
            for (const CaseHoraire &other : std::as_const(store.cases)) {
                if (other.typeCase() == type && other.dateJour().left(10) == date &&
                    other.idToiletteur() == toiletteur && other.idStatut() != QLatin1String("99"))
                    return HttpResponse::text(QStringLiteral("doublon"));
            }
        }
        store.cases.append(CaseHoraire());
        // The pointer is taken after the append because growing the list can move its elements.
        // Appending again before the last use of c could leave it dangling.
        c = &store.cases.last();
        c->setIdCaseHoraire(store.nextId());
    }
    c->setTypeCase(type);
    // The slot shows its type's label, as the seeded ones do.
    for (const TypeCaseInfo &kind : std::as_const(store.typesCase)) {
        // A type missing from typesCase sets no label, so an edited slot keeps the one it had.
        if (kind.idTypeCase() == type)
            c->setDescFr(kind.typeCase());
    }
    c->setDateJour(date);
    c->setHreDebut(debut);
    c->setHreFin(fin);
    c->setNoteRDV(note);
    c->setBorderColor(border);
    c->setCouleur(QStringLiteral("#dddddd"));
    setToiletteur(*c, *t);
    svc->saveStore();
    // The fields are split by "~" and the second is left empty: slot 57 on 2024-05-06 for groomer
    // 3 gives "succes~57~~2024-05-06~3~0". The single arg call fills the places in one pass, so a
    // "%" inside a value is not taken for a place.
    return HttpResponse::text(QStringLiteral("succes~%1~%2~%3~%4~%5")
                                  .arg(c->idCaseHoraire(), QString(), date, toiletteur, QStringLiteral("0")));
}

// Holidays, a day off, or the opening and closing slots of one day.
HttpResponse addDay(DemoStore &store, DevService *svc, const DevService::ScriptRequest &r, const QString &type)
{
    const QString date = r.value(QStringLiteral("dateJour"));
    const QString opening = r.value(QStringLiteral("hreOuverture"));
    const QString closing = r.value(QStringLiteral("hreFermeture"));
    const QString toiletteur = r.value(QStringLiteral("idToiletteur"));
    // Past this test the id is either known or the one for all groomers, which is why the lookup
    // further down can be dereferenced without a null check.
    if (!interactionFindToiletteur(store, toiletteur) && toiletteur != FixedWords::idTous())
        return HttpResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
    double from = 0;
    double to = 0;
    if (!isDate(date) || !interactionIsHours(opening, &from) || !interactionIsHours(closing, &to) || to <= from)
        return HttpResponse::text(QStringLiteral("erreur: date ou heures invalides"));
    QList<ToiletteurInfo> toiletteurs;
    // The id for all groomers covers store.toiletteurs only; one from toiletteursPension must be
    // named by its own id.
    if (toiletteur == FixedWords::idTous())
        toiletteurs = store.toiletteurs;
    else
        toiletteurs.append(*interactionFindToiletteur(store, toiletteur));
    for (const ToiletteurInfo &t : std::as_const(toiletteurs)) {
        auto add = [&](const QString &slotType, const QString &debut, const QString &fin, const QString &label) {
            CaseHoraire c;
            c.setIdCaseHoraire(store.nextId());
            c.setTypeCase(slotType);
            c.setDateJour(date);
            c.setHreDebut(debut);
            c.setHreFin(fin);
            c.setDescFr(label);
            c.setCouleur(QStringLiteral("#dddddd"));
            setToiletteur(c, t);
            store.cases.append(c);
        };
        // An empty type selects the opening and closing pair. With 8 and 18, each groomer gets one
        // slot from 0 to 8 and one from 18 to 24; with a type, a single slot from 8 to 18.
        if (type.isEmpty()) {
            // Closed before the opening and after the closing.
            add(QStringLiteral("-1"), QStringLiteral("0"), opening, QStringLiteral("Fermé"));
            add(QStringLiteral("-2"), closing, QStringLiteral("24"), QStringLiteral("Fermé"));
        } else {
            add(type, opening, closing,
                type == QLatin1String("-4") ? QStringLiteral("Vacances") : QStringLiteral("Congé"));
        }
    }
    svc->saveStore();
    return HttpResponse::text(QStringLiteral("succes"));
}

// Copies (or moves) slots to a day, a start and a groomer, keeping their
// lengths; slots that start together keep starting together.
HttpResponse pasteSlots(DemoStore &store, DevService *svc, const QStringList &ids, const DevService::ScriptRequest &r,
                        bool cut, bool caseHoraires)
{
    const QString date = r.value(QStringLiteral("dateJour"));
    const QString startText = r.value(QStringLiteral("hreDebut"));
    const ToiletteurInfo *t = interactionFindToiletteur(store, r.value(QStringLiteral("idToiletteur")));
    double start = 0;
    // Four decimals, as the program sends them.
    static const QRegularExpression fourDecimals(QStringLiteral("^\\d{1,2}\\.\\d{4}$"));
    // The pattern fixes the form and the hours test the range: "9.5000" passes, "9.5" fails the
    // first and "60.0000" the second.
    if (!t || !isDate(date) || !fourDecimals.match(startText).hasMatch() || !interactionIsHours(startText, &start))
        return HttpResponse::text(QStringLiteral("erreur: destination invalide"));
    if (ids.isEmpty())
        return HttpResponse::text(QStringLiteral("erreur: aucune case"));
    // Every id is resolved before a slot is touched, so one bad id refuses the whole paste. The
    // kind must agree too: type "1" for the appointment scripts, another type for the others.
    QList<CaseHoraire *> found;
    for (const QString &id : ids) {
        CaseHoraire *c = findCase(store, id);
        const bool isCaseHoraire = c && c->typeCase() == QLatin1String("1");
        if (!c || isCaseHoraire != caseHoraires)
            return HttpResponse::text(QStringLiteral("erreur: case introuvable ") + id);
        found.append(c);
    }
    // Read before the loop, because a cut overwrites the first slot and would change the shift of
    // the next ones. The reference is the first id of the request, not the earliest slot. Slots at
    // 9 to 10 and 10.5 to 11.5 pasted at 13 shift by 4, to 13 to 14 and 14.5 to 15.5.
    const double first = found.first()->hreDebut().toDouble();
    QList<CaseHoraire> copies;
    for (CaseHoraire *c : std::as_const(found)) {
        const double shift = start - first;
        CaseHoraire moved = *c;
        moved.setDateJour(date);
        moved.setHreDebut(QString::number(c->hreDebut().toDouble() + shift, 'g', 10));
        moved.setHreFin(QString::number(c->hreFin().toDouble() + shift, 'g', 10));
        setToiletteur(moved, *t);
        // A cut writes back over the stored slot, which keeps its id and idRecu. A copy gets a new
        // id and an empty idRecu.
        if (cut) {
            *c = moved;
        } else {
            moved.setIdCaseHoraire(store.nextId());
            moved.setIdRecu(QString());
            copies.append(moved);
        }
    }
    // Copies are appended only after the loop: found points into store.cases, and growing that
    // list earlier could invalidate those pointers.
    store.cases.append(copies);
    svc->saveStore();
    return HttpResponse::text(QStringLiteral("succes"));
}

// Blank parts and the id "-999" are dropped, and the order is kept: "12;-999; 15," gives 12 and
// 15. The result can be empty, which pasteSlots refuses.
QStringList idList(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList ids;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (!id.isEmpty() && id != QLatin1String("-999"))
            ids.append(id);
    }
    return ids;
}

} // namespace

// The lambdas run long after this function has returned. They refer to the service and its store,
// not to locals, so the service must outlive its registered scripts.
void registerInteractionScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    // The pause and lunch slots.
    service.addScript(QStringLiteral("updateCaseNA_V3.php"), [&store, svc](const DevService::ScriptRequest &r) {
        return addSlot(store, svc, r.value(QStringLiteral("idCaseHoraire")), r.value(QStringLiteral("dateJour")),
                       r.value(QStringLiteral("hreDebut")), r.value(QStringLiteral("hreFin")),
                       r.value(QStringLiteral("typeCaseHoraire")), r.value(QStringLiteral("idToiletteur")),
                       r.value(QStringLiteral("noteRDV")), QString());
    });
    service.addScript(QStringLiteral("insertJourneeConge.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString type = r.value(QStringLiteral("typeCaseHoraire"));
        // Besides refusing other types, this keeps an empty type from reaching addDay, where it
        // would create the opening and closing slots instead.
        if (type != QLatin1String("-4") && type != QLatin1String("-5"))
            return HttpResponse::text(QStringLiteral("erreur: type invalide"));
        return addDay(store, svc, r, type);
    });
    service.addScript(QStringLiteral("insertOuvertureFermeture.php"),
                      [&store, svc](const DevService::ScriptRequest &r) { return addDay(store, svc, r, QString()); });
    // Only checks the groomer and the date, then answers; the store is left unchanged.
    service.addScript(QStringLiteral("calculateDispo.php"), [&store](const DevService::ScriptRequest &r) {
        if (!interactionFindToiletteur(store, r.value(QStringLiteral("idToiletteur"))) &&
            r.value(QStringLiteral("idToiletteur")) != FixedWords::idTous())
            return HttpResponse::text(QStringLiteral("error: toiletteur inconnu"));
        if (!isDate(r.value(QStringLiteral("dateJour"))))
            return HttpResponse::text(QStringLiteral("error: date invalide"));
        return HttpResponse::text(QStringLiteral("ok"));
    });

    // Builds the handler for copy or cut. The flag is captured by value because the parameter is
    // gone when the handler runs.
    auto rdv = [&store, svc](bool cut) {
        return [&store, svc, cut](const DevService::ScriptRequest &r) {
            const QString ids = r.value(QStringLiteral("idsCaseHoraire"));
            // The list must end with its separator: "12;15;" is accepted and "12;15" refused. A
            // lone ";" passes here but yields no id, so pasteSlots refuses it.
            if (!ids.endsWith(QLatin1Char(';')))
                return HttpResponse::text(QStringLiteral("erreur: liste d'ids invalide"));
            return pasteSlots(store, svc, idList(ids), r, cut, true);
        };
    };
    service.addScript(QStringLiteral("copyCaseHoraireRDV_V1.php"), rdv(false));
    service.addScript(QStringLiteral("cutCaseHoraireRDV.php"), rdv(true));
    // Takes a single id, passed as a list of one without going through idList.
    auto na = [&store, svc](bool cut) {
        return [&store, svc, cut](const DevService::ScriptRequest &r) {
            return pasteSlots(store, svc, {r.value(QStringLiteral("idCaseHoraire"))}, r, cut, false);
        };
    };
    service.addScript(QStringLiteral("copyCaseHoraireNA_V1.php"), na(false));
    service.addScript(QStringLiteral("cutCaseHoraireNA.php"), na(true));

    service.addScript(QStringLiteral("getCaseHoraireByIdsV2.php"), [&store](const DevService::ScriptRequest &r) {
        const QStringList ids = idList(r.value(QStringLiteral("ids")));
        QList<CaseHoraire> found;
        // Walking the store gives the rows in stored order, not in the order asked. Unknown ids
        // are skipped and a repeated id gives one row.
        for (const CaseHoraire &c : std::as_const(store.cases)) {
            if (ids.contains(c.idCaseHoraire()))
                found.append(c);
        }
        return jsonList(found);
    });
}
