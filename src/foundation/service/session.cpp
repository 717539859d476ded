/*
 * Keeps the shared state as plain members, where each setter stores its value before emitting
 * changed(), so a directly connected slot already reads the new one. The signal doesn't say what
 * changed, and it fires even for an equal value: a slot that calls a setter unconditionally would
 * re-enter itself.
 */
#include "foundation/service/session.h"

Session::Session(const QString &license, QObject *parent) : QObject(parent), m_license(license)
{
}

Form Session::form(std::initializer_list<QPair<QString, QString>> fields) const
{
    return formFor(m_license, fields);
}

Form Session::formFor(const QString &license, std::initializer_list<QPair<QString, QString>> fields)
{
    Form form{{QStringLiteral("license"), license}};
    for (const auto &field : fields)
        form.add(field.first, field.second);
    return form;
}

void Session::setLicense(const QString &license)
{
    m_license = license;
    emit changed();
}

void Session::setTypeCompte(const QString &typeCompte)
{
    m_typeCompte = typeCompte;
    emit changed();
}

void Session::setIdToiletteurSession(const QString &id)
{
    m_idToiletteurSession = id;
    emit changed();
}

void Session::setToiletteurs(const QList<ToiletteurInfo> &toiletteurs)
{
    m_toiletteurs = Toiletteurs(toiletteurs);
    emit changed();
}

void Session::setToiletteursPension(const QList<ToiletteurInfo> &toiletteurs)
{
    m_toiletteursPension = Toiletteurs(toiletteurs);
    emit changed();
}

QString Session::toiletteurLabel(const QString &idToiletteur) const
{
    // Searched with "Tous" added, since the stored list lacks that entry. An id in both lists
    // takes its label here, even an empty one.
    if (const Toiletteurs all = m_toiletteurs.withTous(); all.containsId(idToiletteur))
        return all.labelOf(idToiletteur);
    return m_toiletteursPension.labelOf(idToiletteur);
}

void Session::setParams(const ParamAppInfo &params)
{
    m_params = params;
    emit changed();
}
