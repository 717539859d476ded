#pragma once

#include <QWidget>

#include "foundation/shell/appcontext.h"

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

    // The credential fields, as typed.
    QLineEdit *usernameField() const { return m_username; }
    QLineEdit *passwordField() const { return m_password; }

    bool isBusy() const { return m_busy; }

    // The "Connexion" button.
    void logIn();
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
    // Goes on to the main screen at once when a key is already stored.
    void readStoredKey();
    void setBusy(bool busy);
    // A reply the login script cannot have meant (a failing service).
    void showServiceProblem(const QString &what);

    AppContext m_app;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QString m_licenseKey;
    bool m_busy = false;
    LoadingOverlay *m_overlay = nullptr;
    QSpacerItem *m_gap = nullptr;
};
