#include "mainscreen/login/welcomepage.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "mainscreen/login/loginpage.h"
#include "platform/navigation/navigator.h"
#include "platform/secrets/secretstore.h"
#include "platform/widgets/loadingoverlay.h"

WelcomePage::WelcomePage(const AppContext &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("welcomePage"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Brevane chargement en cours ..."), this);
    label->setObjectName(QStringLiteral("splashText"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *overlay = new LoadingOverlay(this);
    overlay->setBusy(true);
    // The keychain's answer takes a while at start: it is asked for now, and
    // acted on once the splash has been drawn.
    readStoredKey();
}

void WelcomePage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_drawn)
        return;
    m_drawn = true;
    // After the frame being drawn has gone to the window.
    QTimer::singleShot(0, this, [this] { goOn(); });
}

void WelcomePage::readStoredKey()
{
    m_app.secrets->read(licenseKeyName, this, [this](const QString &stored) {
        m_licenseKey = stored.trimmed();
        m_answered = true;
        goOn();
    });
}

void WelcomePage::goOn()
{
    if (!m_drawn || !m_answered || m_gone)
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    m_gone = true;
    if (m_licenseKey.isEmpty())
        navigator->replace(new LoginPage(m_app));
    else if (m_app.makeMainScreen)
        navigator->replace(m_app.makeMainScreen(m_licenseKey));
}
