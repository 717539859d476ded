#pragma once

#include "foundation/shell/appcontext.h"

#include <QWidget>

class LoadingOverlay;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// The login: e-mail address and password posted to the web service, which
// answers with the account key; the key goes to the SecretStore and the main
// screen takes the login's place. Under the password: the terms page and the
// forgotten-password request.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(const AppContext &app, QWidget *parent = nullptr);

    QLineEdit *usernameController = nullptr;
    QLineEdit *passwordController = nullptr;

    bool isBusy() const { return m_busy; }

    // Goes on to the main screen at once when a key is already stored.
    void loadSharedPref();
    // The "Connexion" button.
    void getData_validateLicenseKey();
    // The "Mot de passe oublié" link.
    void forgotPassword();
    void envoyerEmailMdp(const QString &email);
    // The "Politiques de confidentialités" link.
    void openTerms();

    // The recovery mail's body around the password (escaped for HTML).
    static QString recoveryMailHtml(const QString &password, const QUrl &brandImage);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setBusy(bool busy);
    // A reply the login script cannot have meant (a failing service).
    void showServiceProblem(const QString &what);

    AppContext m_app;
    QString m_licenseKey;
    bool m_busy = false;
    LoadingOverlay *m_overlay = nullptr;
    QSpacerItem *m_gap = nullptr;
};
