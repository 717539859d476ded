#pragma once

// The service editor's two checklists without their widgets: the breeds of
// the chosen species and the salon's groomers, each entry with a tick. Each
// asks for its list when what it lists changes (the species), never per
// redraw, and a reply that answers an older request is dropped. A tick is
// found through the first entry of its id, so two entries of one id share it.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/records/raceinfo.h"
#include "foundation/records/toiletteurinfo.h"

class WebService;

// The breed entry's second line: the extra time as "00h15", a line break,
// then the extra price with two decimals.
QString raceChecklistDetail(const RaceInfo &race);
// The groomer badge's letters: the first letter of each name.
QString toiletteurInitials(const ToiletteurInfo &toiletteur);

class RaceChecklist : public QObject
{
    Q_OBJECT
public:
    RaceChecklist(WebService &web, const QString &license, QObject *parent = nullptr);

    // The service's code as the page opened: a breed starts ticked when its
    // services hold it.
    void setCodeSoins(const QString &code) { m_codeSoins = code; }
    // The species text of the form. A new text asks for its breeds and drops
    // those held; the same text asks again only when its list is not held.
    void setEspece(const QString &nomEspece);
    // The species has no list: the text why (a failed species load).
    void setUnavailable(const QString &why);

    const QString &espece() const { return m_espece; }
    // The breeds of the species text are held (possibly none).
    bool isHeld() const { return m_held; }
    bool isWaiting() const { return m_pending; }
    // Why the list is not held, "" while it is or while it is on its way.
    const QString &error() const { return m_error; }

    const QList<RaceInfo> &races() const { return m_races; }
    bool isTicked(int row) const;
    // A tap on the entry of that row of races(); marks the form changed.
    void toggle(int row);

    // The filters: a search in the French names (case folded, accents kept),
    // a size name (exact; "" every size) and the ticked-breeds box.
    const QString &search() const { return m_search; }
    const QString &taille() const { return m_taille; }
    bool cocheesOnly() const { return m_cocheesOnly; }
    // Typing a search empties the size.
    void setSearch(const QString &text);
    // Typing a size by hand.
    void setTaille(const QString &text);
    // A size chosen in the menu: empties the search and marks the form changed.
    void chooseTaille(const QString &name);
    // Empties the search; does not mark the form changed.
    void setCocheesOnly(bool on);
    // The rows of races() the filters let through, in list order.
    QList<int> shownRows() const;

    // "12,15,9999999": the ticked breeds' ids, each followed by ",", then the
    // closing id.
    QString raceIds() const;

signals:
    void stateChanged();
    // The user changed a tick or chose a size.
    void edited();

private:
    void fetch();

    WebService &m_web;
    QString m_license;
    QString m_codeSoins;
    QString m_espece;
    bool m_held = false;
    bool m_pending = false;
    QString m_error;
    quint64 m_generation = 0;
    QList<RaceInfo> m_races;
    QStringList m_ids;
    QList<bool> m_ticks;
    QString m_search;
    QString m_taille;
    bool m_cocheesOnly = false;
};

class ToiletteurChecklist : public QObject
{
    Q_OBJECT
public:
    ToiletteurChecklist(WebService &web, const QString &license, QObject *parent = nullptr);

    // Asks for the groomers unless they are held or on their way.
    void load();
    // The service's stored groomers (bracketed codes): the ticks follow,
    // whichever of the list and the record arrives first.
    void setStored(const QString &toiletteurs);

    bool isHeld() const { return m_held; }
    bool isWaiting() const { return m_pending; }
    const QString &error() const { return m_error; }

    const QList<ToiletteurInfo> &toiletteurs() const { return m_toiletteurs; }
    bool isTicked(int row) const;
    void toggle(int row);

    // The ticked groomers' bracketed codes in list order; "" when every
    // groomer or none is ticked (the web service reads it as every groomer).
    QString toiletteursValue() const;

signals:
    void stateChanged();
    void edited();

private:
    void tickFromStored();

    WebService &m_web;
    QString m_license;
    QString m_stored;
    bool m_held = false;
    bool m_pending = false;
    QString m_error;
    QList<ToiletteurInfo> m_toiletteurs;
    QStringList m_ids;
    QList<bool> m_ticks;
};
