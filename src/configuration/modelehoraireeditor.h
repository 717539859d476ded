#pragma once

// The weekly schedule template editor without its widgets: the slot types
// and template names it loads, the stored template read into seven day
// records, the blocks of each day and the save. The page shows its state
// and forwards the user's actions; tests drive it directly against the
// stand-in.

#include <QDateTime>
#include <QStringList>
#include <array>
#include <optional>

#include "foundation/core/result.h"
#include "foundation/records/modelehoraireiteminfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"

// One weekday of a template. Blocks and tags are parallel: entry i of one
// belongs to entry i of the other.
struct JourModele {
    QString ouverture; // "HH:mm"
    QString fermeture; // "HH:mm"
    bool conge = false;
    QList<ModeleHoraireItemInfo> blocs; // times as "HH:mm"
    QStringList tags;
};

// Sunday first: index i is the weekday code i ("0" Sunday to "6" Saturday).
using SemaineModele = std::array<JourModele, 7>;

// The chip text of a block not confirmed yet; such a block is never saved.
QString tagEditer();
// "DIM", "LUN" ... "SAM".
QString jourLabel(int day);
// The chip text of a block: its label, a blank, start, a hyphen and end.
QString tagDeBloc(const ModeleHoraireItemInfo &bloc);

// Seven days at the same opening and closing hours, no day off, no block.
SemaineModele semaineVide(const QString &ouverture, const QString &fermeture);
// Lays a stored template's records over the week: openings ("-1", their
// end) and closings ("-2", their start) first, then days off (a "-5" from
// the day's opening to its closing) and blocks. Records of no weekday are
// ignored.
void remplirSemaine(SemaineModele &semaine, const QList<ModeleHoraireItemInfo> &items);

// An "HH:mm" time five minutes later (step +1) or earlier (step -1), around
// the clock; "" stays "".
QString pasCinqMinutes(const QString &hhmm, int step);

// Decimal hours in their shortest text, always with a decimal: 9.0, 8.333333333333334.
QString nombreHeures(double hours);

// The fields of the save after "license", in order. An empty time counts as
// the time of day of now; a time that cannot be read fails.
Result<QList<QPair<QString, QString>>> champsEnregistrement(const SemaineModele &semaine,
                                                            const QString &idModeleHoraire, const QString &idToiletteur,
                                                            const QString &nomModele, const QDateTime &now);

// The id a groomer name is saved with: the first listed groomer of that
// name, "-1" for "Tous"; nothing when the name is not listed.
std::optional<QString> idToiletteurPourNom(const Toiletteurs &toiletteurs, const QString &name);

class ModeleHoraireEditor : public EditorModel
{
    Q_OBJECT
public:
    ModeleHoraireEditor(WebService &web, const QString &license, const ModeleHorairePageArgs &args,
                        std::function<QDateTime()> now = &QDateTime::currentDateTime, QObject *parent = nullptr);

    void start();

    const QString &idModeleHoraire() const { return m_idModeleHoraire; }
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }
    const QString &nomModele() const { return m_nomModele; }
    const QString &nomToiletteur() const { return m_nomToiletteur; }
    // The message under the groomer field, "" for none.
    const QString &toiletteurError() const { return m_toiletteurError; }
    const SemaineModele &semaine() const { return m_semaine; }
    const JourModele &jour(int day) const { return m_semaine.at(std::size_t(day)); }
    const QList<TypeCaseInfo> &typesCase() const { return m_types; }
    const QStringList &typeLabels() const { return m_typeLabels; }
    const QStringList &nomsModeles() const { return m_nomsModeles; }

    void setNomModele(const QString &text);
    void onSelectToiletteur(const QString &name);
    void setOuverture(int day, const QString &hhmm);
    void setFermeture(int day, const QString &hhmm);
    void setConge(int day, bool conge);

    // "[+]": a block tagged "éditer" at the end of the day.
    void addTag(int day);
    // What keeps typeText from being a block's type, said under the type
    // field: empty, no label matches it exactly, or the slot types have not
    // arrived (or failed); "" when it names a type.
    QString blocTypeError(const QString &typeText) const;
    // "OK" of the block dialog: the block takes the type whose label is
    // exactly typeText, and the times. False (nothing changed) when
    // blocTypeError refuses the text.
    bool confirmBloc(int day, int index, const QString &typeText, const QString &debut, const QString &fin);
    void removeTag(int day, int index);

    // "enreg." and the save icon. Posts once: a press while a save is in
    // flight, or before a stored template has loaded (recordLoad()), posts
    // nothing.
    void save();

private:
    void getDataFillListTypeCase();
    void fillListModele();
    void fillModeleHoraireInfo();
    void getModeleHoraireItem(const QString &id, std::function<void(const QString &error)> done);
    void updateModeleHoraire(const QList<QPair<QString, QString>> &fields);
    bool validDay(int day) const { return day >= 0 && day < 7; }
    // A change of one day's hours, day off or blocks.
    template <class Change> void editDay(int day, Change change)
    {
        if (!validDay(day))
            return;
        JourModele jour = m_semaine[std::size_t(day)];
        if (change(jour))
            edit(m_semaine[std::size_t(day)], std::move(jour));
    }

    ModeleHorairePageArgs m_start;
    std::function<QDateTime()> m_now;
    QString m_idModeleHoraire = QStringLiteral("0");
    Toiletteurs m_toiletteurs;
    QString m_nomModele;
    QString m_nomToiletteur;
    QString m_toiletteurError;
    SemaineModele m_semaine;
    QList<TypeCaseInfo> m_types;
    QStringList m_typeLabels;
    LoadState m_typesLoad = LoadState::loading();
    QStringList m_nomsModeles;
};
