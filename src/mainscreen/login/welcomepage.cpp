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
}

void WelcomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_readStarted)
        return;
    m_readStarted = true;
    // After the first frame, so the splash is always drawn before moving on.
    QTimer::singleShot(0, this, [this] { readStoredKey(); });
}

void WelcomePage::readStoredKey()
{
    m_app.secrets->read(licenseKeyName, this, [this](const QString &stored) {
        m_licenseKey = stored.trimmed();
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        if (m_licenseKey.isEmpty())
            navigator->replace(new LoginPage(m_app));
        else if (m_app.makeMainScreen)
            navigator->replace(m_app.makeMainScreen(m_licenseKey));
    });
}
