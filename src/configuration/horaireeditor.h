#pragma once

// The template application screen without its widgets: the templates it
// offers, the groomers and days it collects, the checks and the one request
// that lays a template on those days or removes their non-availability
// slots. Tests drive it directly against the stand-in.

#include <QDate>
#include <QStringList>

#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/multiselectdialog.h"

// The menu entry that removes the slots instead of applying a template.
QString suppressionCasesGrises();

// Every calendar day from first to last, both included, each as yyyy-MM-dd
// followed by ";"; "" when last comes before first.
QString datesIntervalle(const QDate &first, const QDate &last);
// The days in the given order, each as yyyy-MM-dd followed by ";".
QString datesChoisies(const QList<QDate> &dates);
// One line per day: yyyy-MM-dd, three blanks and the French weekday in
// brackets, then a line break.
QString texteDatesChoisies(const QList<QDate> &dates);

// The groomers offered: every entry but "Tous", id as value and name as label.
QList<MultiSelectDialogItem<QString>> choixToiletteurs(const Toiletteurs &toiletteurs);
// The id preselected for a name: the last offered entry of that name; ""
// when none is.
QString idPreselectionne(const Toiletteurs &toiletteurs, const QString &name);

class HoraireEditor : public EditorModel
{
    Q_OBJECT
public:
    enum class Mode { Intervalle, Multiday };

    // args.toiletteurs: "Tous" last, with the list's own id; the dates start
    // on args.date's day.
    HoraireEditor(WebService &web, const QString &license, const HorairePageArgs &args, QObject *parent = nullptr);

    void start();

    const QList<ModeleHoraireInfo> &modeles() const { return m_modeles; }
    // The template names in reply order, then "Supression cases grises";
    // empty while the templates have not arrived or failed to.
    const QStringList &menuModeles() const { return m_menuModeles; }
    const QString &modele() const { return m_modele; }
    const QList<MultiSelectDialogItem<QString>> &choix() const { return m_choix; }
    const QList<QString> &selection() const { return m_selection; }
    const QString &texteToiletteurs() const { return m_texteToiletteurs; }
    const QString &idsToiletteurs() const { return m_idsToiletteurs; }
    Mode mode() const { return m_mode; }
    const QDate &dateDebut() const { return m_dateDebut; }
    const QDate &dateFin() const { return m_dateFin; }
    const QList<QDate> &datesPicked() const { return m_picked; }
    const QString &texteDates() const { return m_texteDates; }
    bool isApplied() const { return m_applied; }
    // The messages under the fields after a refused apply, "" for none.
    const QString &modeleError() const { return m_modeleError; }
    const QString &toiletteurError() const { return m_toiletteurError; }
    const QString &datesError() const { return m_datesError; }

    void onSelectModele(const QString &text);
    // OK of the groomer dialog.
    void setSelection(const QList<QString> &ids);
    void setMode(Mode mode);
    // The pickers keep the start no later than the end.
    void setDateDebut(const QDate &date);
    void setDateFin(const QDate &date);
    void setDatesPicked(const QList<QDate> &dates);

    // Both save buttons: checks the form, then posts the application or the
    // removal. One request at a time.
    void save();

signals:
    // The request went through: the page offers to apply another one.
    void succeeded();

private:
    void fillListModele();
    bool validate();

    HorairePageArgs m_start;
    QList<ModeleHoraireInfo> m_modeles;
    QStringList m_menuModeles;
    QString m_modele;
    QList<MultiSelectDialogItem<QString>> m_choix;
    QList<QString> m_selection;
    QString m_texteToiletteurs;
    QString m_idsToiletteurs;
    Mode m_mode = Mode::Intervalle;
    QDate m_dateDebut;
    QDate m_dateFin;
    QList<QDate> m_picked;
    QString m_textePicked;
    QString m_texteDates;
    bool m_applied = false;
    QString m_modeleError;
    QString m_toiletteurError;
    QString m_datesError;
};
