#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/records/toiletteurinfo.h"

// The groomers of a list, each with the label that menus and column titles
// show. A list that offers every groomer at once ends with "Tous" (id
// "1001"), added by withTous() and nowhere else, so a name and its id can
// never drift apart.
class Toiletteurs
{
public:
    Toiletteurs() = default;
    explicit Toiletteurs(const QList<ToiletteurInfo> &records);

    // The same groomers followed by "Tous"; unchanged when it is there already.
    // The boarding groomers' "Tous" has an id of its own.
    Toiletteurs withTous(const QString &idTous = QStringLiteral("1001")) const;
    // The same groomers without a "Tous" entry.
    Toiletteurs withoutTous() const;
    bool hasTous() const { return m_tous; }

    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const QList<ToiletteurInfo> &records() const { return m_records; }

    // "" out of range.
    QString id(qsizetype i) const;
    QString prenom(qsizetype i) const;
    QString label(qsizetype i) const;

    // -1 when not listed; the first match.
    qsizetype indexOfId(const QString &idToiletteur) const;
    qsizetype indexOfPrenom(const QString &prenom) const;
    // A record's groomer: by its id, which a rename, markup in a name or a
    // first name two groomers share leave alone; by its first name only when
    // it carries no id ("" or "0").
    qsizetype indexOfToiletteur(const QString &idToiletteur, const QString &prenom) const;
    bool containsId(const QString &idToiletteur) const { return indexOfId(idToiletteur) >= 0; }
    // "" when not listed.
    QString prenomOf(const QString &idToiletteur) const { return prenom(indexOfId(idToiletteur)); }
    QString labelOf(const QString &idToiletteur) const { return label(indexOfId(idToiletteur)); }
    QString idOfPrenom(const QString &prenom) const { return id(indexOfPrenom(prenom)); }

    // What a list of names shows, in order.
    QStringList prenoms() const;
    const QStringList &labels() const { return m_labels; }

    bool operator==(const Toiletteurs &other) const;

private:
    QList<ToiletteurInfo> m_records;
    QStringList m_labels;
    bool m_tous = false;
};
