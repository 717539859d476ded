#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "foundation/records/paramappinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/service/form.h"

// What every screen shares from the login to the log-out: the account key,
// the account type, the user's own groomer, the groomer lists and the
// settings record. Screens read it and are told of a change; only the main
// screen's start-up and settings loads write it.
class Session : public QObject
{
    Q_OBJECT
public:
    explicit Session(const QString &license, QObject *parent = nullptr);

    // The fields of one request, "license" first.
    Form form(std::initializer_list<QPair<QString, QString>> fields = {}) const;
    // The same for a key held apart from a session (a widget-free model's copy).
    static Form formFor(const QString &license, std::initializer_list<QPair<QString, QString>> fields = {});

    // Sent as "license"; the re-validation's field 5 replaces it.
    const QString &license() const { return m_license; }
    void setLicense(const QString &license);

    // "" until the re-validation has answered, so no guarded section opens on a guess.
    const QString &typeCompte() const { return m_typeCompte; }
    void setTypeCompte(const QString &typeCompte);

    const QString &idToiletteurSession() const { return m_idToiletteurSession; }
    void setIdToiletteurSession(const QString &id);

    // The account's groomers as loaded, without "Tous": lists that offer
    // every groomer add it with withTous().
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }
    void setToiletteurs(const QList<ToiletteurInfo> &toiletteurs);

    // The groomers an appointment is opened among: the boarding groomers for
    // a stay, else every groomer followed by "Tous".
    Toiletteurs toiletteursOfferts(bool pension) const
    {
        return pension ? m_toiletteursPension : m_toiletteurs.withTous();
    }

    // The boarding groomers, without a "Tous" entry.
    const Toiletteurs &toiletteursPension() const { return m_toiletteursPension; }
    void setToiletteursPension(const QList<ToiletteurInfo> &toiletteurs);
    // The label of the groomer of that id, among the groomers then the
    // boarding groomers; "" for an id neither list has.
    QString toiletteurLabel(const QString &idToiletteur) const;

    // Every field "" until the settings arrive.
    const ParamAppInfo &params() const { return m_params; }
    void setParams(const ParamAppInfo &params);

signals:
    void changed();

private:
    QString m_license;
    QString m_typeCompte;
    QString m_idToiletteurSession = QStringLiteral("1");
    Toiletteurs m_toiletteurs;
    Toiletteurs m_toiletteursPension;
    ParamAppInfo m_params;
};
