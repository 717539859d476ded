#pragma once

#include <QWidget>

#include "foundation/shell/appcontext.h"

// The splash shown at start and after a log-out. Once drawn, it reads the
// stored account key and gives its place to the main screen when there is
// one, to the login screen otherwise.
class WelcomePage : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomePage(const AppContext &app, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The stored account key decides the next screen.
    void readStoredKey();

    AppContext m_app;
    QString m_licenseKey;
    bool m_readStarted = false;
};
