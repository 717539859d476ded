/*
 * Keeps a list of records and a parallel list of labels, which the constructor computes once.
 * withTous and withoutTous return copies that change both lists and m_tous together, leaving the
 * object itself as it was. Lookups scan from the front and give a position or -1, which id, prenom
 * and label turn into an empty string, so the two kinds of call can be chained without a check.
 */
#include "foundation/records/toiletteurs.h"

#include "foundation/text/fixedwords.h"

Toiletteurs::Toiletteurs(const QList<ToiletteurInfo> &records) : m_records(records), m_labels(toiletteurLabels(records))
{
}

Toiletteurs Toiletteurs::withTous(const QString &idTous) const
{
    if (hasTous())
        return *this;
    Toiletteurs all = *this;
    ToiletteurInfo tous;
    tous.setIdToiletteur(idTous);
    tous.setPrenomToiletteur(FixedWords::tous());
    // Labels are appended to, not recomputed, so the extra entry cannot alter how the others are
    // labelled.
    all.m_records.append(tous);
    all.m_labels.append(FixedWords::tous());
    all.m_tous = true;
    return all;
}

Toiletteurs Toiletteurs::withoutTous() const
{
    if (!hasTous())
        return *this;
    Toiletteurs some = *this;
    // Only withTous sets m_tous, and it appends, so the entry to drop is the last of both lists.
    some.m_records.removeLast();
    some.m_labels.removeLast();
    some.m_tous = false;
    return some;
}

QString Toiletteurs::id(qsizetype i) const
{
    return i >= 0 && i < m_records.size() ? m_records.at(i).idToiletteur() : QString();
}

QString Toiletteurs::prenom(qsizetype i) const
{
    return i >= 0 && i < m_records.size() ? m_records.at(i).prenomToiletteur() : QString();
}

QString Toiletteurs::label(qsizetype i) const
{
    return m_labels.value(i);
}

qsizetype Toiletteurs::indexOfId(const QString &idToiletteur) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).idToiletteur() == idToiletteur)
            return i;
    return -1;
}

qsizetype Toiletteurs::indexOfPrenom(const QString &prenom) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).prenomToiletteur() == prenom)
            return i;
    return -1;
}

qsizetype Toiletteurs::indexOfToiletteur(const QString &idToiletteur, const QString &prenom) const
{
    if (idToiletteur.isEmpty() || idToiletteur == QLatin1String("0"))
        return indexOfPrenom(prenom);
    // An id that is set but not listed gives -1; the name is not tried, as it could match another
    // record.
    return indexOfId(idToiletteur);
}

QStringList Toiletteurs::prenoms() const
{
    QStringList names;
    names.reserve(m_records.size());
    for (const ToiletteurInfo &t : m_records)
        names.append(t.prenomToiletteur());
    return names;
}

bool Toiletteurs::operator==(const Toiletteurs &other) const
{
    return m_tous == other.m_tous && m_records == other.m_records && m_labels == other.m_labels;
}
