// The program: the application's look and language, the installation
// settings, and the page stack that starts on the welcome screen.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "clients/clientpages.h"
#include "configuration/configurationpages.h"
#include "editors/actions/casehoraireactions.h"
#include "editors/editorpages.h"
#include "foundation/io/mailsenders.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/installationsettings.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/appwindow.h"
#include "foundation/ui/theme.h"
#include "interactions/interactionsinstall.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/mainscreenentry.h"
#include "platform/mail/smtpsender.h"
#include "platform/navigation/navigator.h"
#include "platform/secrets/secretstore.h"
#include "platform/system/firstpaintreport.h"
#include "platform/system/fontwarmup.h"
#include "platform/system/processstart.h"
#include "reports/reportpages.h"

namespace
{

// French (Canada), with Qt's own French texts for its standard controls.
void installFrench(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase_fr"), QStringLiteral("qt_fr")}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(name, translations))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.readFontDatabase();
    // The preferences go under <config>/Brevane/brevane.conf.
    QApplication::setOrganizationName(QStringLiteral("Brevane"));
    QApplication::setApplicationName(QStringLiteral("brevane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brevane"));
    Theme::apply(app);
    installFrench(app);
    // For the cold-start benchmark: says when the login page is first
    // painted, and quits.
    if (qEnvironmentVariableIsSet("BREVANE_EXIT_AFTER_LOGIN_PAINT"))
        reportFirstPaint(&app, QStringLiteral("loginPage"));

    const InstallationSettings settings = InstallationSettings::load();
    WebService webService(settings.webserviceBaseUrl);
    KeychainSecretStore secrets(keychainService);
    SmtpSender smtp;
    MailSenders senders(settings, &smtp);
    MailSenders::install(&senders);

    AppContext context;
    context.webService = &webService;
    context.secrets = &secrets;
    context.settings = settings;
    // One line per screen folder that owns pages or actions.
    installEditorPages(context.pages, context);
    installClientPages(context.pages, context);
    installConfigurationPages(context.pages, context);
    installReportPages(context.pages, context);
    installInteractions(context);
    // A log-out goes back to the welcome screen, as at start.
    installMainScreen(context, [&context] { return new WelcomePage(context); });
    context.envoyerRecu = mainScreenRecus(&webService);

    AppWindow window;
    window.setWindowTitle(QStringLiteral("Brevane"));
    window.navigator()->push(new WelcomePage(context));
    window.restorePlace();
    window.show();

    const int status = app.exec();
    fonts.wait();
    MailSenders::install(nullptr);
    return status;
}
