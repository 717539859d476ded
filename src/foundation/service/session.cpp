#include "foundation/service/session.h"

#include "foundation/text/fixedwords.h"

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
    m_listToiletteur.clear();
    m_listIdToiletteur.clear();
    for (const ToiletteurInfo &toiletteur : toiletteurs) {
        m_listToiletteur.append(toiletteur.prenomToiletteur());
        m_listIdToiletteur.append(toiletteur.idToiletteur());
    }
    m_listToiletteurLabel = toiletteurLabels(toiletteurs);
    m_listToiletteur.append(FixedWords::tous());
    m_listIdToiletteur.append(FixedWords::idTous());
    m_listToiletteurLabel.append(FixedWords::tous());
    emit changed();
}

void Session::setToiletteursPension(const QList<ToiletteurInfo> &toiletteurs)
{
    m_listToiletteurPension = toiletteurs;
    m_listPrenomToiletteurPension.clear();
    m_listIdToiletteurPension.clear();
    for (const ToiletteurInfo &toiletteur : toiletteurs) {
        m_listPrenomToiletteurPension.append(toiletteur.prenomToiletteur());
        m_listIdToiletteurPension.append(toiletteur.idToiletteur());
    }
    m_listToiletteurPensionLabel = toiletteurLabels(toiletteurs);
    emit changed();
}

QString Session::toiletteurLabel(const QString &idToiletteur) const
{
    if (const qsizetype at = m_listIdToiletteur.indexOf(idToiletteur); at >= 0)
        return m_listToiletteurLabel.value(at);
    if (const qsizetype at = m_listIdToiletteurPension.indexOf(idToiletteur); at >= 0)
        return m_listToiletteurPensionLabel.value(at);
    return QString();
}

void Session::setParams(const ParamAppInfo &params)
{
    m_params = params;
    emit changed();
}
