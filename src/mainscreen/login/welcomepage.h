#pragma once

#include <QWidget>

#include "foundation/shell/appcontext.h"

// The splash shown at start and after a log-out. It reads the stored account
// key at once and, once drawn, gives its place to the main screen when there
// is one, to the login screen otherwise.
class WelcomePage : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomePage(const AppContext &app, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The stored account key decides the next screen.
    void readStoredKey();
    // Goes on once the splash is drawn and the key is known.
    void goOn();

    AppContext m_app;
    QString m_licenseKey;
    bool m_answered = false;
    bool m_drawn = false;
    bool m_gone = false;
};
