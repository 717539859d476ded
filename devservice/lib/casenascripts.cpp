// Scripts of the non-availability slot editor: the types, one slot by id,
// and the save that creates or changes a slot (the note of the day posts it
// too). A saved slot stays in the store, so the next calendar load shows it.
// Refusals answer with a text holding "error"; a second opening or closing
// for the same groomer and day answers "doublon".

#include "devservice/lib/devservice.h"

namespace
{

// Only store.toiletteurs is searched, not the boarding list, so an id found only there is refused
// by the save below.
const ToiletteurInfo *findToiletteur(const DemoStore &store, const QString &id)
{
    for (const ToiletteurInfo &t : store.toiletteurs) {
        if (t.idToiletteur() == id)
            return &t;
    }
    return nullptr;
}

// The save needs the record and not just a yes or no, since it copies the type's label into the
// slot.
const TypeCaseInfo *findType(const DemoStore &store, const QString &id)
{
    for (const TypeCaseInfo &t : store.typesCase) {
        if (t.idTypeCase() == id)
            return &t;
    }
    return nullptr;
}

// Accepts decimal hours from 0 to 24, both ends included: "9.5" and "24" pass, "24.5" and "-1" do
// not. An empty text fails the conversion, and "nan" fails the comparisons.
bool isHours(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value >= 0 && value <= 24;
}

} // namespace

// Two of these scripts only read. The save checks the date, hours, type, groomer, slot and
// duplicates in that order, and touches the store only once they have all passed.
void registerCaseNaScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("getTypeCaseNA.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.typesCase); });

    service.addScript(QStringLiteral("getCaseHoraireById_V1.php"), [&store](const DevService::ScriptRequest &r) {
        QList<CaseHoraire> found;
        // An unknown id answers an empty list. The type is not looked at, so a slot of another
        // kind is returned as well.
        if (const CaseHoraire *c = findCase(store, r.value(QStringLiteral("idCaseHoraire"))))
            found.append(*c);
        return jsonList(found);
    });

    service.addScript(QStringLiteral("updateCaseNA_V5.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idCaseHoraire"));
        const QDate day = QDate::fromString(r.value(QStringLiteral("dateJour")), Qt::ISODate);
        const QString debut = r.value(QStringLiteral("hreDebut"));
        const QString fin = r.value(QStringLiteral("hreFin"));
        const QString type = r.value(QStringLiteral("typeCaseHoraire"));
        if (!day.isValid())
            return HttpResponse::text(QStringLiteral("error: date invalide"));
        if (!isHours(debut) || !isHours(fin))
            return HttpResponse::text(QStringLiteral("error: heures invalides"));
        const TypeCaseInfo *kind = findType(store, type);
        if (!kind)
            return HttpResponse::text(QStringLiteral("error: type de non-dispo inconnu"));
        const ToiletteurInfo *toiletteur = findToiletteur(store, r.value(QStringLiteral("idToiletteur")));
        if (!toiletteur)
            return HttpResponse::text(QStringLiteral("error: toiletteur inconnu"));
        // An empty id and "0" both ask for a new slot.
        const bool fresh = id.isEmpty() || id == QLatin1String("0");
        CaseHoraire *slot = fresh ? nullptr : findCase(store, id);
        // Slots of type "1" or "0" are refused as if they did not exist. Type "1" is what the
        // appointment save gives its slots, so this editor can't turn an appointment into
        // something else.
        if (!fresh && (!slot || slot->typeCase() == QLatin1String("1") || slot->typeCase() == QLatin1String("0")))
            return HttpResponse::text(QStringLiteral("error: non-dispo introuvable"));
        // Only types "-1" and "-2" are limited to one per groomer and day; other types may repeat.
        if (type == QLatin1String("-1") || type == QLatin1String("-2")) {
            for (const CaseHoraire &c : std::as_const(store.cases)) {
                // The slot being changed is skipped, so it can be saved again with new hours. A
                // slot with status "99" does not count, and the stored date is cut to ten
                // characters so that a time after it does not hide a match.
                if (c.idCaseHoraire() != id && c.typeCase() == type && c.idToiletteur() == toiletteur->idToiletteur() &&
                    c.dateJour().left(10) == day.toString(Qt::ISODate) && c.idStatut() != QLatin1String("99"))
                    return HttpResponse::text(QStringLiteral("doublon"));
            }
        }
        if (fresh) {
            CaseHoraire made;
            made.setIdCaseHoraire(store.nextId());
            made.setCouleur(QStringLiteral("#dddddd"));
            store.cases.append(made);
            // The address is taken after the append, because the list may have moved its elements
            // while growing.
            slot = &store.cases.last();
        }
        // From here a new slot and a changed one are filled alike. The id and label come from the
        // type's record, so changing the type changes both.
        slot->setTypeCase(kind->idTypeCase());
        slot->setDescFr(kind->typeCase());
        slot->setDateJour(day.toString(Qt::ISODate));
        slot->setDateJourYear(QString::number(day.year()));
        slot->setDateJourMonth(QString::number(day.month()));
        slot->setDateJourDay(QString::number(day.day()));
        slot->setHreDebut(debut);
        slot->setHreFin(fin);
        slot->setIdToiletteur(toiletteur->idToiletteur());
        slot->setPrenomToiletteur(toiletteur->prenomToiletteur());
        slot->setNomToiletteur(toiletteur->nomToiletteur());
        slot->setNoteRDV(r.value(QStringLiteral("noteRDV")));
        slot->setBorderColor(r.value(QStringLiteral("borderColor")));
        // A new slot already has this colour; the test serves an older slot stored without one and
        // leaves other colours alone.
        if (slot->couleur().isEmpty())
            slot->setCouleur(QStringLiteral("#dddddd"));
        svc->saveStore();
        // The answer repeats what was stored, with the hours as they were sent: a new slot might
        // give succes, its id, the ISO date, "9", "12" and "-1", joined by "~". The id matters
        // most after a creation, when the caller does not know it yet.
        return HttpResponse::text(
            QStringList{QStringLiteral("succes"), slot->idCaseHoraire(), slot->dateJour(), debut, fin, slot->typeCase()}
                .join(QLatin1Char('~')));
    });
}
