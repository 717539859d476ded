/*
 * Shows the login form and turns credentials into a stored account key and the main screen. The
 * constructor ends by asking the secret store for a key: one that is not blank pushes the main
 * screen, otherwise the form waits for logIn(). Login and password recovery both raise the busy
 * overlay, post to the web service and lower the overlay first thing in the reply handler, ahead
 * of its early returns. A reply's text is split at tildes and read by field index, after transport
 * failures, failing statuses and error replies are ruled out.
 */
#include "mainscreen/login/loginpage.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "foundation/io/links.h"
#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "mainscreen/licensevalidation.h"
#include "platform/navigation/navigator.h"
#include "platform/secrets/secretstore.h"
#include "platform/widgets/loadingoverlay.h"

namespace
{

// Titles the login alert when no text could be had from the reply; kinds without a title of their
// own share the general one.
QString transportTitle(ServiceError::Kind kind)
{
    switch (kind) {
    case ServiceError::Kind::Timeout:
        return QStringLiteral("TIMEOUT");
    case ServiceError::Kind::Socket:
        return QStringLiteral("SOCKET EXCEPTION");
    case ServiceError::Kind::Tls:
        return QStringLiteral("SSL ERROR");
    default:
        return QStringLiteral("ERREUR");
    }
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    Theme::setLook(label, "loginCaption");
    return label;
}

QPushButton *linkButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    Theme::setLook(button, "loginLink");
    return button;
}

} // namespace

LoginPage::LoginPage(const AppContext &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("loginPage"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the column grow with the viewport, which gives the stretches room to centre the form; a
    // window too low for it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto *column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("loginColumn"));
    scroll->setWidget(column);
    auto *centring = new QHBoxLayout(column);
    auto *form = new QVBoxLayout;
    // Stretches of 1, 2 and 1 give the form the middle half: about 400 of 800 pixels, margins
    // aside, unless its contents need more.
    centring->addStretch(1);
    centring->addLayout(form, 2);
    centring->addStretch(1);

    form->addStretch(1);
    auto *brand = new QLabel(QStringLiteral("Brevane"), column);
    brand->setObjectName(QStringLiteral("loginBrand"));
    brand->setAlignment(Qt::AlignCenter);
    brand->setFixedHeight(200);
    form->addWidget(brand);

    form->addWidget(fieldLabel(QStringLiteral("courriel"), column));
    m_username = new QLineEdit(column);
    m_username->setObjectName(QStringLiteral("usernameField"));
    // The hints steer on-screen keyboards; they do not check that the text is an address.
    m_username->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    form->addWidget(m_username);

    form->addWidget(fieldLabel(QStringLiteral("mot de passe"), column));
    m_password = new QLineEdit(column);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    form->addWidget(m_password);

    auto *terms = linkButton(QStringLiteral("Politiques de confidentialités"), QStringLiteral("termsLink"), column);
    auto *forgotten = linkButton(QStringLiteral("Mot de passe oublié"), QStringLiteral("forgotPasswordLink"), column);
    form->addWidget(terms, 0, Qt::AlignRight);
    form->addWidget(forgotten, 0, Qt::AlignRight);

    // A starting height only: resizeEvent() recomputes it from the page's height.
    m_gap = new QSpacerItem(0, 60, QSizePolicy::Minimum, QSizePolicy::Fixed);
    form->addSpacerItem(m_gap);

    auto *login = new QPushButton(QStringLiteral("Connexion"), column);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setCursor(Qt::PointingHandCursor);
    form->addWidget(login);
    form->addStretch(1);

    // A child of the page and created after the scroll area, so it is stacked above the form.
    m_overlay = new LoadingOverlay(this);

    // Enter in either field logs in, and Enter on a focused button presses
    // it as Space does. While busy the overlay holds the keyboard, so a
    // second Enter posts nothing.
    for (QPushButton *button : {login, terms, forgotten})
        button->setAutoDefault(true);
    for (QLineEdit *field : {m_username, m_password})
        connect(field, &QLineEdit::returnPressed, this, [this] { logIn(); });
    connect(login, &QPushButton::clicked, this, [this] { logIn(); });
    connect(terms, &QPushButton::clicked, this, [this] { openTerms(); });
    connect(forgotten, &QPushButton::clicked, this, [this] { forgotPassword(); });

    // Comes last so that the form is complete by the time the handler gets the stored key.
    readStoredKey();
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 5.5 % of the page's height, fraction dropped, plus 20: a height of 700 gives 38 + 20 = 58.
    m_gap->changeSize(0, int(event->size().height() * 0.055) + 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (layout())
        layout()->invalidate();
}

// Flag and overlay change together. Each true needs its false in the reply handler, or the overlay
// would stay up over the form.
void LoginPage::setBusy(bool busy)
{
    m_busy = busy;
    m_overlay->setBusy(busy);
}

void LoginPage::readStoredKey()
{
    m_app.secrets->read(licenseKeyName, this, [this](const QString &stored) {
        // Kept exactly as read: trimming serves the blank test alone, so a key with spaces around
        // it is passed on with them.
        m_licenseKey = stored;
        // Blanks are no key, as for the welcome screen: the login stays.
        if (m_licenseKey.trimmed().isEmpty())
            return;
        // Pushed on top of the login page, where logIn() replaces it. Without a navigator or a
        // main screen factory nothing opens and the form stays.
        Navigator *navigator = Navigator::of(this);
        if (navigator && m_app.makeMainScreen)
            navigator->push(m_app.makeMainScreen(m_licenseKey));
    });
}

// Checks the reply in a fixed order: transport, status, error reply, key field, key. The first
// check to fail shows one alert and returns, so a key is stored and the main screen opened only
// when all have passed. Empty fields are posted like any others; nothing is checked before the
// request.
void LoginPage::logIn()
{
    setBusy(true);
    // No key yet: the credentials are what this request checks.
    LicenseValidation::validate(
        *m_app.webService, QString(), m_username->text(), m_password->text(), this,
        [this](const ServiceReply &reply) {
            setBusy(false);
            const Result<QString> text = textReply(reply);
            if (!text) {
                const ServiceError &error = text.error();
                showSimpleAlert(m_username, transportTitle(error.kind), error.text, QStringLiteral("Fermer"),
                                Theme::color(Theme::Role::Alert));
                return;
            }
            // A failing service is no wrong password: its error pages may
            // well contain "error", so the status is looked at first.
            if (reply.status >= 500) {
                showServiceProblem(statusError(reply.status).text);
                return;
            }
            if (replyError(*text)) {
                showSimpleAlert(m_username, QString(), QStringLiteral("ÉCHEC D'AUTHENTIFICATION"),
                                QStringLiteral("Fermer"), Theme::color(Theme::Role::DialogButton));
                return;
            }
            // No key field: not an answer of the login script, whatever its
            // length (an error page, or megabytes of something else).
            const std::optional<QString> field = tildeField(splitTilde(*text), 5);
            if (!field) {
                // With status 200 the content is at fault and is described as unreadable; with
                // another, such as 404, the status explains more.
                showServiceProblem(
                    reply.status == 200
                        ? unreadableReply(reply, ServiceError::make(ServiceError::Kind::Json,
                                                                    QStringLiteral("ce n'est pas une réponse de "
                                                                                   "connexion")))
                              .text
                        : statusError(reply.status).text);
                return;
            }
            // A field in the right place may still be refused as a key; the reason then becomes
            // the alert's second line.
            const Result<QString> key = checkedAccountKey(*field);
            if (!key) {
                showSimpleAlert(m_username, QString(), QStringLiteral("ÉCHEC D'AUTHENTIFICATION\n") + key.errorText(),
                                QStringLiteral("Fermer"), Theme::color(Theme::Role::DialogButton));
                return;
            }
            // Stored before the main screen opens, and even if there is no navigator to open it,
            // for readStoredKey() to find at a later start.
            m_app.secrets->write(licenseKeyName, *key);
            // Kept as the last step: the page is being replaced, so nothing after it may rely on
            // the page.
            Navigator *navigator = Navigator::of(this);
            if (navigator && m_app.makeMainScreen)
                navigator->replace(m_app.makeMainScreen(*key));
        },
        m_app.loginTimeoutMs);
}

// For failures that are not blamed on the credentials: a common title and the alert colour, while
// a refused login gets its own text and the ordinary button colour.
void LoginPage::showServiceProblem(const QString &what)
{
    showSimpleAlert(m_username, QStringLiteral("Problème de connexion"), what, QStringLiteral("Fermer"),
                    Theme::color(Theme::Role::Alert));
}

void LoginPage::openTerms()
{
    // A failed launch is only logged; the user sees no alert.
    const Result<bool> opened = launchURL(m_app.settings.termsUrl.toString());
    if (!opened)
        qWarning().noquote() << QStringLiteral("Politiques de confidentialités: %1").arg(opened.errorText());
}

void LoginPage::forgotPassword()
{
    const QString email = m_username->text();
    // Only emptiness is caught here; whether the text is an address is not checked before posting.
    if (email.isEmpty()) {
        showSimpleAlert(m_username, QStringLiteral("champ obligatoire"), QStringLiteral("Courriel non défini"),
                        QStringLiteral("OK"), Theme::color(Theme::Role::DialogButton));
        return;
    }
    envoyerEmailMdp(email);
}

// The password is escaped because a less-than sign or an ampersand in it would otherwise be read
// as HTML. The image address is percent-encoded first, then escaped for its place inside a quoted
// attribute.
QString LoginPage::recoveryMailHtml(const QString &password, const QUrl &brandImage)
{
    // arg() applies to the last literal alone, not to the joined text, so a password that contains
    // "%1" is left as it is.
    return QStringLiteral("Bonjour") + QStringLiteral(",<br><br>") +
           QStringLiteral("Votre mot de passe Brevane est: ") + QStringLiteral("<u><b><br>") +
           password.toHtmlEscaped() + QStringLiteral("</u></b><br><br><i>") + QStringLiteral("L'équipe") +
           QStringLiteral("</i><br>") +
           QStringLiteral("<img src=\"%1\" height=\"45\">")
               .arg(brandImage.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

// The address is captured by value: the messages and the mail use the one that was posted,
// whatever the field holds when the reply comes.
void LoginPage::envoyerEmailMdp(const QString &email)
{
    setBusy(true);
    const Form form{{QStringLiteral("courriel"), email},
                    {QStringLiteral("key"), m_app.settings.recoveryKey},
                    {QStringLiteral("token"), m_app.settings.recoveryToken}};
    m_app.webService->post(
        QStringLiteral("getCourrier.php"), form, this,
        [this, email](const ServiceReply &reply) {
            setBusy(false);
            // Only a service that could not be reached or failed is said:
            // what it answers about the address (a refusal, no password, a
            // mail that could not go) gives the same confirmation, so the
            // login screen never tells whether an address has an account.
            if (reply.failed() || reply.status >= 500) {
                // failure is read only when failed() holds; a 503 that did arrive is explained by
                // its status instead.
                const QString why = reply.failed() ? reply.failure->text : statusError(reply.status).text;
                showSimpleAlert(m_username, QStringLiteral("Mot de passe oublié"),
                                QStringLiteral("Le service n'a pas pu être joint.\n") + why, QStringLiteral("OK"),
                                Theme::color(Theme::Role::DialogButton));
                return;
            }
            // Shown before the reply's text is looked at, so its wording cannot depend on it;
            // statuses below 500 get it too.
            showSimpleAlert(m_username, QStringLiteral("Mot de passe oublié"),
                            QStringLiteral("Le mot de passe correspondant à ce courriel a été envoyé à \n") + email,
                            QStringLiteral("OK"), Theme::color(Theme::Role::DialogButton));
            // From here on each exit is silent, as the confirmation is already up: an error reply
            // or a missing password field just means that no mail is sent.
            const Result<QString> text = textReply(reply);
            if (!text || replyError(*text))
                return;
            // The reply carries the password: it goes into the mail only.
            const std::optional<QString> password = tildeField(splitTilde(*text), 1);
            if (!password)
                return;
            // The overlay is already down, so the form is not held while the mail goes out. The
            // outcome handler uses nothing of the page and only logs a failure.
            m_app.sendRecoveryMail(
                recoveryMailHtml(*password, m_app.settings.brandImageUrl), email, this, [](const SmtpOutcome &outcome) {
                    if (!outcome.ok)
                        qWarning().noquote() << QStringLiteral("Mot de passe oublié: %1").arg(outcome.error);
                });
        },
        m_app.loginTimeoutMs);
}
