// Scripts of the weekly schedule templates: the list, one header, its
// records and the save, then laying a template on days for groomers and
// removing the non-availability slots of days. Laid templates become slots
// of the store, so the next calendar load shows them. Refusals answer with a
// text holding "erreur"; a template name already taken, or a template laid
// on a day that already has its opening, answers "doublon".

#include <QTime>
#include <array>
#include <optional>

#include "devservice/lib/devservice.h"

namespace
{

// Keeps weekly templates as a header plus a set of records, and turns those records into calendar
// slots. A save checks the whole form, writes the header, then replaces all the template's
// records; a template that has only a header gets its records at the first read. Laying a template
// copies the records of the matching weekday into store.cases, for each day and groomer. Removing
// works on those slots by type, day and groomer, not by template. Weekdays run from 0 for Sunday
// to 6, and hours are decimal.
const QString typeOuverture = QStringLiteral("-1");
const QString typeFermeture = QStringLiteral("-2");
const QString typeConge = QStringLiteral("-5");
// A note of the day has a negative type like the slots above, but it blocks no time, so
// isNonDispo() leaves it out.
const QString typeNoteDuJour = QStringLiteral("-99");

// Puts the word the caller looks for in front of the reason. A duplicate does not pass here: it
// answers the bare "doublon".
HttpResponse erreur(const QString &why)
{
    return HttpResponse::text(QStringLiteral("erreur: ") + why);
}

// Twelve significant digits, without trailing zeros: 8 gives "8" and 8.5 gives "8.5".
QString templateHours(double value)
{
    return QString::number(value, 'g', 12);
}

// Gives nothing for an empty text, for one that is no number, and for a value below 0 or above 24;
// both limits are accepted. An empty header field thus reads as no hours, which demoItems() takes
// for a day off.
std::optional<double> readHours(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 0 || value > 24)
        return std::nullopt;
    return value;
}

// "HH:mm" of the settings as decimal hours.
double settingsHours(const QString &hhmm, double fallback)
{
    const QTime t = QTime::fromString(hhmm, QStringLiteral("HH:mm"));
    // "08:30" gives 8 + 30 / 60.0 = 8.5. The division has to be in floating point, or the minutes
    // would vanish. A text in another form gives the fallback.
    return t.isValid() ? t.hour() + t.minute() / 60.0 : fallback;
}

// Looks in the ordinary groomers first, then in the boarding ones, so on equal ids the first list
// wins. The pointer aims into the store and holds only while those lists are unchanged; null means
// an unknown id.
const ToiletteurInfo *templateFindToiletteur(const DemoStore &store, const QString &id)
{
    for (const QList<ToiletteurInfo> *list : {&store.toiletteurs, &store.toiletteursPension}) {
        for (const ToiletteurInfo &t : *list) {
            if (t.idToiletteur() == id)
                return &t;
        }
    }
    return nullptr;
}

// The caller may write through the pointer, straight into the store. Adding a template can move
// the list's elements, so the pointer must not be kept across an append.
ModeleHoraireInfo *findModele(DemoStore &store, const QString &id)
{
    for (ModeleHoraireInfo &m : store.modeles) {
        if (m.idModeleHoraire() == id)
            return &m;
    }
    return nullptr;
}

// An empty label means an unknown type; readBlocs() uses that to refuse a block.
QString typeLabel(const DemoStore &store, const QString &type)
{
    for (const TypeCaseInfo &t : store.typesCase) {
        if (t.idTypeCase() == type)
            return t.typeCase();
    }
    return QString();
}

// The header's hours of each weekday, Sunday first.
std::array<ModeleHoraireInfo::Field, 14> headerHours()
{
    using F = ModeleHoraireInfo::Field;
    // The start of a day is at 2 * day and its end at 2 * day + 1, so Wednesday, day 3, has 6 and
    // 7. The two loops over the week rely on this order.
    return {F::hreDebutDim, F::hreFinDim,   F::hreDebutLun, F::hreFinLun,   F::hreDebutMar,
            F::hreFinMar,   F::hreDebutMer, F::hreFinMer,   F::hreDebutJeu, F::hreFinJeu,
            F::hreDebutVen, F::hreFinVen,   F::hreDebutSam, F::hreFinSam};
}

// Each call uses up a new id of the store. The label is copied into the record, and later from
// there into the slots.
ModeleHoraireItemInfo item(DemoStore &store, const QString &idModele, const QString &type, double debut, double fin,
                           int day)
{
    return ModeleHoraireItemInfo{store.nextId(),        idModele,           type,
                                 templateHours(debut),  templateHours(fin), QString::number(day),
                                 typeLabel(store, type)};
}

// The records of one week: each day's opening and closing, its day off,
// then its blocks.
struct Semaine {
    // The three arrays are indexed by weekday, 0 for Sunday. A day off still has an opening and a
    // closing, because its record spans the time between them.
    std::array<double, 7> ouverture{};
    std::array<double, 7> fermeture{};
    std::array<bool, 7> conge{};
    struct Bloc {
        double debut;
        double fin;
        QString type;
        int day;
    };
    // In any order and any number per day, as each block carries its own weekday.
    QList<Bloc> blocs;
};

QList<ModeleHoraireItemInfo> itemsOf(DemoStore &store, const QString &idModele, const Semaine &s)
{
    QList<ModeleHoraireItemInfo> out;
    for (int day = 0; day < 7; ++day) {
        // The closed hours are what gets recorded: a day from 8.5 to 17 gives an opening record
        // from 0 to 8.5 and a closing record from 17 to 24. A day off adds one from 8.5 to 17,
        // which fills the whole day.
        out.append(item(store, idModele, typeOuverture, 0, s.ouverture[day], day));
        out.append(item(store, idModele, typeFermeture, s.fermeture[day], 24, day));
        if (s.conge[day])
            out.append(item(store, idModele, typeConge, s.ouverture[day], s.fermeture[day], day));
    }
    for (const Semaine::Bloc &b : s.blocs)
        out.append(item(store, idModele, b.type, b.debut, b.fin, b.day));
    return out;
}

// The demo templates carry hours in their header only: their records are
// made from it the first time they are read, a lunch on every open day and
// the days without hours off.
QList<ModeleHoraireItemInfo> demoItems(DemoStore &store, ModeleHoraireInfo &m)
{
    Semaine s;
    // The salon's own hours stand in on days without any; 8 and 17 serve when the settings cannot
    // be read.
    const double open = settingsHours(store.params.hreOuverture(), 8);
    const double close = settingsHours(store.params.hreFermeture(), 17);
    const auto header = headerHours();
    for (int day = 0; day < 7; ++day) {
        const auto debut = readHours(m.text(header[std::size_t(2 * day)]));
        const auto fin = readHours(m.text(header[std::size_t(2 * day + 1)]));
        // Open only if both hours can be read and the start is before the end. Anything else makes
        // the day off, spread over the salon's hours.
        const bool ouvert = debut && fin && *debut < *fin;
        s.ouverture[day] = ouvert ? *debut : open;
        s.fermeture[day] = ouvert ? *fin : close;
        s.conge[day] = !ouvert;
        // Both limits are strict, so the block has open time on either side: a day from 8 to 17
        // gets it, a day from 9 to 13 does not.
        if (ouvert && *debut < 12 && *fin > 13)
            s.blocs.append({12, 13, QStringLiteral("-3"), day});
    }
    return itemsOf(store, m.idModeleHoraire(), s);
}

// Returns the template's records, making and storing them if there are none. As they are added to
// the store, a second read gives the same records with the same ids. A template saved through the
// form has at least fourteen, two for each day, so it is never taken for a demo one.
QList<ModeleHoraireItemInfo> itemsFor(DemoStore &store, ModeleHoraireInfo &m)
{
    QList<ModeleHoraireItemInfo> out;
    for (const ModeleHoraireItemInfo &i : std::as_const(store.modeleItems)) {
        if (i.idModeleHoraire() == m.idModeleHoraire())
            out.append(i);
    }
    if (out.isEmpty()) {
        out = demoItems(store, m);
        store.modeleItems.append(out);
    }
    return out;
}

// Seven numbers joined by sep, or nothing.
std::optional<std::array<double, 7>> sevenHours(const QString &text)
{
    // The separator is a semicolon and a space. Seven values are required, Sunday first, and one
    // that cannot be read refuses the whole text.
    const QStringList parts = text.split(QStringLiteral("; "));
    if (parts.size() != 7)
        return std::nullopt;
    std::array<double, 7> out{};
    for (int i = 0; i < 7; ++i) {
        const auto value = readHours(parts.at(i));
        if (!value)
            return std::nullopt;
        out[std::size_t(i)] = *value;
    }
    return out;
}

// Tells two cases apart: an empty list when the text is empty, which is a template without blocks,
// and nothing when the text is malformed.
std::optional<QList<Semaine::Bloc>> readBlocs(const DemoStore &store, const QString &text)
{
    QList<Semaine::Bloc> out;
    if (text.isEmpty())
        return out;
    // Each block ends with "|", so the last character is taken off before the split; otherwise an
    // empty last block would be refused.
    if (!text.endsWith(QLatin1Char('|')))
        return std::nullopt;
    const QStringList blocs = text.chopped(1).split(QLatin1Char('|'));
    for (const QString &bloc : blocs) {
        // Start, end, type and weekday: "12;13;-3;1|" is a block of type "-3" from 12 to 13 on
        // Monday.
        const QStringList parts = bloc.split(QLatin1Char(';'));
        if (parts.size() != 4)
            return std::nullopt;
        const auto debut = readHours(parts.at(0));
        const auto fin = readHours(parts.at(1));
        bool dayOk = false;
        const int day = parts.at(3).toInt(&dayOk);
        // The weekday is checked here because later steps compare it with 0 to 6, and the type
        // must have a label in the store.
        if (!debut || !fin || !dayOk || day < 0 || day > 6 || typeLabel(store, parts.at(2)).isEmpty())
            return std::nullopt;
        out.append({*debut, *fin, parts.at(2), day});
    }
    return out;
}

// The days of a "dates" field, each followed by ";".
std::optional<QList<QDate>> readDates(const QString &text)
{
    QList<QDate> out;
    // Empty parts are skipped, so the last ";" may be missing. One bad date refuses the whole
    // field, so no request is carried out for only part of its days.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QDate day = QDate::fromString(part, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        out.append(day);
    }
    // No day at all counts as an error, so a caller never reports success for an empty field.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

// Same rule as readDates(): one unknown id, or none at all, refuses the field. The pointers aim
// into the store's groomer lists, which the callers leave alone while they change the slots.
std::optional<QList<const ToiletteurInfo *>> readToiletteurs(const DemoStore &store, const QString &text)
{
    QList<const ToiletteurInfo *> out;
    for (const QString &id : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const ToiletteurInfo *t = templateFindToiletteur(store, id);
        if (!t)
            return std::nullopt;
        out.append(t);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

bool isNonDispo(const CaseHoraire &c)
{
    // Any type that starts with "-" but the note of the day: openings, closings, days off and
    // blocks with a negative type.
    return c.typeCase().startsWith(QLatin1Char('-')) && c.typeCase() != typeNoteDuJour;
}

bool sameDay(const CaseHoraire &c, const ToiletteurInfo &t, const QDate &day)
{
    // The day is compared as ISO text on the first ten characters, so a slot whose date also holds
    // a time still matches.
    return c.idToiletteur() == t.idToiletteur() && c.dateJour().left(10) == day.toString(Qt::ISODate);
}

} // namespace

void registerTemplateScripts(DevService &service)
{
    DemoStore &store = service.store();
    DevService *svc = &service;

    service.addScript(QStringLiteral("getModeleHoraire.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.modeles); });

    service.addScript(QStringLiteral("getModeleHoraireById.php"), [&store](const DevService::ScriptRequest &r) {
        QList<ModeleHoraireInfo> found;
        // An unknown id gives an empty list, not a refusal.
        if (const ModeleHoraireInfo *m = findModele(store, r.value(QStringLiteral("idModeleHoraire"))))
            found.append(*m);
        return jsonList(found);
    });

    service.addScript(QStringLiteral("getModeleHoraireItemV1.php"), [&store](const DevService::ScriptRequest &r) {
        // The template is fetched for writing, since this read may create the records of a demo
        // template.
        ModeleHoraireInfo *m = findModele(store, r.value(QStringLiteral("idModeleHoraire")));
        return jsonList(m ? itemsFor(store, *m) : QList<ModeleHoraireItemInfo>());
    });

    service.addScript(QStringLiteral("updateModeleHoraireSemaineV1.php"), [&store,
                                                                           svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idModeleHoraire"));
        const QString nom = r.value(QStringLiteral("nomModele")).trimmed();
        const QString idToiletteur = r.value(QStringLiteral("idToiletteur"));
        // From here to the search for the template everything is a check, and nothing is written
        // before the last one has passed. A refusal therefore leaves both header and records as
        // they were.
        if (nom.isEmpty())
            return erreur(QStringLiteral("descriptif vide"));
        // "-1" in this field means a template for all groomers, so there is no one to look up. It
        // is not the opening type that has the same text.
        const bool tous = idToiletteur == QLatin1String("-1");
        const ToiletteurInfo *toiletteur = tous ? nullptr : templateFindToiletteur(store, idToiletteur);
        if (!tous && !toiletteur)
            return erreur(QStringLiteral("toiletteur inconnu"));
        const auto ouv = sevenHours(r.value(QStringLiteral("heuresOuv")));
        const auto ferm = sevenHours(r.value(QStringLiteral("heuresFerm")));
        if (!ouv || !ferm)
            return erreur(QStringLiteral("heures invalides"));
        const QStringList conges = r.value(QStringLiteral("conges")).split(QLatin1Char(';'));
        // Exactly seven flags, Sunday first: "1;0;0;0;0;0;1" makes Sunday and Saturday days off.
        if (conges.size() != 7 || !std::all_of(conges.begin(), conges.end(), [](const QString &c) {
                return c == QLatin1String("0") || c == QLatin1String("1");
            }))
            return erreur(QStringLiteral("congés invalides"));
        const auto blocs = readBlocs(store, r.value(QStringLiteral("blocs")));
        if (!blocs)
            return erreur(QStringLiteral("bloc invalide"));
        // An empty id or "0" asks for a new template; any other id must exist.
        const bool fresh = id.isEmpty() || id == QLatin1String("0");
        for (const ModeleHoraireInfo &m : std::as_const(store.modeles)) {
            // A template being updated may keep its own name; the same name on another one is
            // refused. The comparison is exact, after the trim above.
            if (m.nomModele() == nom && (fresh || m.idModeleHoraire() != id))
                return HttpResponse::text(QStringLiteral("doublon"));
        }
        ModeleHoraireInfo *modele = fresh ? nullptr : findModele(store, id);
        if (!fresh && !modele)
            return erreur(QStringLiteral("modèle introuvable"));
        if (fresh) {
            ModeleHoraireInfo made;
            made.setIdModeleHoraire(store.nextId());
            made.setTypeModele(QStringLiteral("1"));
            store.modeles.append(made);
            // The pointer is taken after the append, which may have moved the list. No template is
            // added after this, so it stays good to the end.
            modele = &store.modeles.last();
        }
        modele->setNomModele(nom);
        modele->setIdToiletteur(tous ? QStringLiteral("-1") : toiletteur->idToiletteur());
        modele->setPrenomToiletteur(tous ? QString() : toiletteur->prenomToiletteur());
        modele->setNomToiletteur(tous ? QString() : toiletteur->nomToiletteur());
        Semaine s;
        const auto header = headerHours();
        for (int day = 0; day < 7; ++day) {
            s.ouverture[day] = (*ouv)[day];
            s.fermeture[day] = (*ferm)[day];
            s.conge[day] = conges.at(day) == QLatin1String("1");
            // A day off has empty hours in the header, while its records keep the hours received.
            // This is the same sign of a day off that demoItems() reads.
            modele->setText(header[std::size_t(2 * day)], s.conge[day] ? QString() : templateHours(s.ouverture[day]));
            modele->setText(header[std::size_t(2 * day + 1)],
                            s.conge[day] ? QString() : templateHours(s.fermeture[day]));
        }
        s.blocs = *blocs;
        const QString idModele = modele->idModeleHoraire();
        // The old records are dropped before the new ones are added, so a saved template never
        // holds two sets. The new ones get new ids, even where nothing changed.
        store.modeleItems.removeIf(
            [&idModele](const ModeleHoraireItemInfo &i) { return i.idModeleHoraire() == idModele; });
        store.modeleItems.append(itemsOf(store, idModele, s));
        svc->saveStore();
        // The id goes back with the answer, so the sender of a new template learns which one it
        // got.
        return HttpResponse::text(QStringLiteral("succes~") + idModele);
    });

    service.addScript(
        QStringLiteral("insertCaseNaFromModele_V5.php"), [&store, svc](const DevService::ScriptRequest &r) {
            ModeleHoraireInfo *modele = findModele(store, r.value(QStringLiteral("idModeleHoraire")));
            if (!modele)
                return erreur(QStringLiteral("modèle introuvable"));
            const auto days = readDates(r.value(QStringLiteral("dates")));
            if (!days)
                return erreur(QStringLiteral("dates invalides"));
            const auto toiletteurs = readToiletteurs(store, r.value(QStringLiteral("idToiletteur")));
            if (!toiletteurs)
                return erreur(QStringLiteral("aucun toiletteur connu"));
            // Taken before any slot is made; for a demo template this is also what creates the
            // records.
            const QList<ModeleHoraireItemInfo> items = itemsFor(store, *modele);
            // Laid twice on the same day, a template would stack its slots.
            for (const QDate &day : *days) {
                // Every day and groomer is checked before the first slot is added, so a single
                // clash lays nothing at all. The opening serves as the mark because itemsOf()
                // gives one to each weekday. A slot of status "99" does not count as a clash.
                for (const ToiletteurInfo *t : *toiletteurs) {
                    for (const CaseHoraire &c : std::as_const(store.cases)) {
                        if (sameDay(c, *t, day) && c.typeCase() == typeOuverture && c.idStatut() != QLatin1String("99"))
                            return HttpResponse::text(QStringLiteral("doublon"));
                    }
                }
            }
            int made = 0;
            for (const QDate &day : *days) {
                // Qt counts from 1 for Monday to 7 for Sunday; the remainder by 7 turns Sunday
                // into 0 and leaves the others, which is how the records number their days.
                const QString weekday = QString::number(day.dayOfWeek() % 7);
                for (const ToiletteurInfo *t : *toiletteurs) {
                    for (const ModeleHoraireItemInfo &i : items) {
                        if (i.jourSemaine() != weekday)
                            continue;
                        CaseHoraire slot;
                        // Each slot has its own id and copies of the record's values, so a later
                        // change to the template leaves slots already laid as they are.
                        slot.setIdCaseHoraire(store.nextId());
                        slot.setTypeCase(i.typeCase());
                        slot.setDescFr(i.descFr());
                        slot.setDateJour(day.toString(Qt::ISODate));
                        // The date is held whole and in parts, and the parts have no leading zero:
                        // March is "3" here and "03" in the ISO text. All four must agree.
                        slot.setDateJourYear(QString::number(day.year()));
                        slot.setDateJourMonth(QString::number(day.month()));
                        slot.setDateJourDay(QString::number(day.day()));
                        slot.setHreDebut(i.hreDebut());
                        slot.setHreFin(i.hreFin());
                        slot.setIdToiletteur(t->idToiletteur());
                        slot.setPrenomToiletteur(t->prenomToiletteur());
                        slot.setNomToiletteur(t->nomToiletteur());
                        slot.setCouleur(QStringLiteral("#dddddd"));
                        store.cases.append(slot);
                        ++made;
                    }
                }
            }
            svc->saveStore();
            // The number of slots made, not of days: an open day with its opening, closing and one
            // block gives 3, and two such days for two groomers give 12.
            return HttpResponse::text(QStringLiteral("succes~") + QString::number(made));
        });

    service.addScript(QStringLiteral("deleteCaseNaByDates_V4.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const auto days = readDates(r.value(QStringLiteral("dates")));
        if (!days)
            return erreur(QStringLiteral("dates invalides"));
        const auto toiletteurs = readToiletteurs(store, r.value(QStringLiteral("idToiletteur")));
        if (!toiletteurs)
            return erreur(QStringLiteral("aucun toiletteur connu"));
        // One pass over all slots, keeping appointments and notes of the day. A slot goes if its
        // groomer and its day are both among those asked for, whether or not a template made it.
        // With the opening gone, a template can be laid on that day again.
        const qsizetype removed = store.cases.removeIf([&](const CaseHoraire &c) {
            if (!isNonDispo(c))
                return false;
            for (const QDate &day : *days) {
                for (const ToiletteurInfo *t : *toiletteurs) {
                    if (sameDay(c, *t, day))
                        return true;
                }
            }
            return false;
        });
        svc->saveStore();
        // Finding nothing to remove is a success too, with 0 as the count.
        return HttpResponse::text(QStringLiteral("succes~") + QString::number(removed));
    });
}
