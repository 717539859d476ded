/*
 * Holds the settings as a fixed table of rows plus one record, and carries text between the user
 * and that record. Everything is addressed by row index: the table gives a row's record field,
 * form name, kind and limit, and the error messages are keyed by the same index. start() reads the
 * record, fillParamApp() stores it, the edit methods change it one field at a time, and
 * saveFiche() checks it before updateParamApp() posts the rows. A save needs a loaded record
 * because the whole form goes out each time.
 */
#include "configuration/paramappeditor.h"

#include "foundation/requests/paramrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"

namespace
{

using K = ParamRow::Kind;

// The label doubles as the hint, so a row that needs another hint has it replaced once the list is
// built. The texts go through fromUtf8 because the labels hold accented letters.
ParamRow row(const char *label, ParamAppInfo::Field field, const char *formName, K kind = K::Line, int maxLength = 0,
             bool hidden = false, int borderColor = 0)
{
    const QString text = QString::fromUtf8(label);
    return ParamRow{text, text, field, QString::fromUtf8(formName), kind, maxLength, hidden, borderColor};
}

// A row's position here is its identity: the page's widgets, the error messages and the save order
// all refer to it by index. The save order finds its indexes by form name, so moving a row does
// not disturb it, but a renamed form name must be renamed there too.
QList<ParamRow> makeRows()
{
    QList<ParamRow> rows{
        row("Nom du salon", ParamAppInfo::Field::nomSalon, "nomSalon"),
        row("Téléphone du salon", ParamAppInfo::Field::telSalon, "telSalon"),
        row("adresse", ParamAppInfo::Field::adresseInitiale, "adresseInitiale", K::Address),
        row("URL de la page de RDV en ligne", ParamAppInfo::Field::urlRdv, "urlRdv"),
        row("URL du logo", ParamAppInfo::Field::urlLogo, "urlLogo"),
        row("Afficher adresse", ParamAppInfo::Field::afficherAdresse, "afficherAdresse"),
        row("Heure d'envoi des confirmations", ParamAppInfo::Field::heureRappel, "heureRappel", K::Time),
        row("Heure d'ouverture", ParamAppInfo::Field::hreOuverture, "heureOuverture", K::Time),
        row("Heure de fermeture", ParamAppInfo::Field::hreFermeture, "heureFermeture", K::Time),
        row("URL Google Business", ParamAppInfo::Field::googleBusiness, "googleBusiness"),
        row("Identifiant de la page Facebook ex.: 305718294617350", ParamAppInfo::Field::facebookId, "facebookId"),
        row("Cancellation en un seul clique 1=OUI, 0=NON", ParamAppInfo::Field::clickCancel, "clickCancel", K::Numeric),
        row("Politique supplémentaire sur la page de confirmation", ParamAppInfo::Field::noteRedir, "noteRedir",
            K::Multi),
        row("SMS de confirmation des RDV (en mode manuel)", ParamAppInfo::Field::msgConfirmation, "msgConfirmation",
            K::Multi, 92),
        row("SMS de rappel", ParamAppInfo::Field::msgRappel, "msgRappel", K::Multi, 160, true),
        row("SMS soins terminés", ParamAppInfo::Field::msgTermine, "msgTermine", K::Multi, 160),
        row("Message custom SMS 1", ParamAppInfo::Field::msg1, "msg1", K::Multi, 500),
        row("Message custom SMS 2", ParamAppInfo::Field::msg2, "msg2", K::Multi, 500),
        row("Message condition", ParamAppInfo::Field::rdvCondition, "msgCondition", K::Multi, 500, true),
        row("Numéro de TPS", ParamAppInfo::Field::noTPS, "noTPS"),
        row("Numéro de TVQ", ParamAppInfo::Field::noTVQ, "noTVQ"),
        row("Taux TPS ex.: 0.05", ParamAppInfo::Field::tauxTPS, "tauxTPS", K::Decimal),
        row("Taux TVQ ex.: 0.09975", ParamAppInfo::Field::tauxTVQ, "tauxTVQ", K::Decimal),
        row("Mot de passe admin", ParamAppInfo::Field::password, "password", K::Password),
        row("Libellé note client 1", ParamAppInfo::Field::labelNote1, "labelNote1"),
        row("Libellé note client 2", ParamAppInfo::Field::labelNote2, "labelNote2"),
        row("Libellé note client 3", ParamAppInfo::Field::labelNote3, "labelNote3"),
        row("Libellé note client 4", ParamAppInfo::Field::labelNote4, "labelNote4"),
        row("Étiquette bordure NOIR", ParamAppInfo::Field::borderBlack, "borderBlack", K::Line, 0, false, 1),
        row("Étiquette bordure ROUGE", ParamAppInfo::Field::borderRed, "borderRed", K::Line, 0, false, 2),
        row("Étiquette bordure JAUNE", ParamAppInfo::Field::borderYellow, "borderYellow", K::Line, 0, false, 3),
        row("Étiquette bordure ORANGE", ParamAppInfo::Field::borderOrange, "borderOrange", K::Line, 0, false, 4),
        row("Étiquette bordure TURQUOISE", ParamAppInfo::Field::borderTurquoise, "borderTurquoise", K::Line, 0, false,
            5),
        row("Étiquette bordure VERT", ParamAppInfo::Field::borderGreen, "borderGreen", K::Line, 0, false, 6),
        row("Étiquette bordure BLEU", ParamAppInfo::Field::borderBlue, "borderBlue", K::Line, 0, false, 7),
    };
    // Index 5 is the "Afficher adresse" row, counting from 0. Inserting a row above it would make
    // this line change another row's hint.
    rows[5].hint = QStringLiteral("afficher adresse");
    return rows;
}

} // namespace

const QList<ParamRow> &paramRows()
{
    // Built on first use and kept until the program ends, so the returned reference and the
    // indexes into it stay valid.
    static const QList<ParamRow> rows = makeRows();
    return rows;
}

int paramRowOf(const QString &formName)
{
    // The match is exact and case-sensitive: "afficherAdresse" gives 5, "AfficherAdresse" gives
    // -1.
    const QList<ParamRow> &rows = paramRows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).formName == formName)
            return i;
    }
    return -1;
}

const QList<int> &paramSaveOrder()
{
    // Each name is turned into its row index once, so the list starts with 5 for
    // "afficherAdresse", then 6 for "heureRappel". A name without a row would put -1 here, and
    // updateParamApp() passes these indexes to at() untested, so the names must match the table. A
    // row left out of this list would not be sent.
    static const QList<int> order = [] {
        QList<int> out;
        for (const char *name :
             {"afficherAdresse", "heureRappel",    "heureOuverture", "heureFermeture", "msgConfirmation",
              "msgRappel",       "msgTermine",     "noTPS",          "noTVQ",          "tauxTPS",
              "tauxTVQ",         "nomSalon",       "urlRdv",         "urlLogo",        "adresseInitiale",
              "password",        "labelNote1",     "labelNote2",     "labelNote3",     "labelNote4",
              "borderBlack",     "borderRed",      "borderYellow",   "borderOrange",   "borderTurquoise",
              "borderGreen",     "borderBlue",     "msg1",           "msg2",           "msgCondition",
              "telSalon",        "googleBusiness", "facebookId",     "clickCancel",    "noteRedir"})
            out.append(paramRowOf(QLatin1String(name)));
        return out;
    }();
    return order;
}

ParamAppEditor::ParamAppEditor(WebService &web, const QString &license, QObject *parent)
    : EditorModel(web, license, parent)
{
    // Not there until start() has read it.
    setRecordLoad(LoadState::loading());
}

void ParamAppEditor::start()
{
    RecordRead<ParamAppInfo> how;
    how.read = [this](RecordsDone<ParamAppInfo> done) {
        ParamRequests::get({web(), license()}, this, std::move(done));
    };
    how.failedText = [](const QString &why) { return QStringLiteral("Paramètres: ") + why; };
    how.missing = QStringLiteral("Paramètres introuvables");
    // The argument is dereferenced without a test, so this callback counts on being called with a
    // record present.
    how.found = [this](const std::optional<ParamAppInfo> &p) { fillParamApp(*p); };
    loadRecord(std::move(how));
    emit stateChanged();
}

void ParamAppEditor::fillParamApp(const ParamAppInfo &p)
{
    // For the text box, the note's HTML line breaks become newlines and its apostrophe entities
    // become plain apostrophes. The other fields are kept as read.
    m_record = p;
    QString noteRedir = p.noteRedir();
    noteRedir.replace(QLatin1String("<br>"), QLatin1String("\n")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    m_record.setNoteRedir(noteRedir);
}

void ParamAppEditor::setText(int row, const QString &text)
{
    // With a limit of 92, a text of 100 characters is stored as its first 92; a limit of 0 stores
    // it whole.
    const int limit = paramRows().at(row).maxLength;
    edit(m_record, paramRows().at(row).field, limit > 0 ? text.left(limit) : text);
}

// Nothing here clears the flag when the picker is cancelled, so a save after that posts the record
// instead of closing with "cancel".
void ParamAppEditor::tapTimeRow(int row)
{
    (void)row;
    // The tap alone counts as a change: leaving then asks first.
    setChanged(true);
}

void ParamAppEditor::pickTime(int row, const QString &hhmm)
{
    edit(m_record, paramRows().at(row).field, hhmm);
}

// The order of the checks matters. An unchanged form closes with "cancel" before the load state is
// looked at, so this way out works even if the record did not arrive.
void ParamAppEditor::saveFiche()
{
    if (isSaving())
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    if (!isLoaded()) {
        // Sending the rows now would replace every setting with "".
        emit toast(QStringLiteral("Paramètres non chargés: sauvegarde impossible"));
        return;
    }
    // The last attempt's messages go first, so a corrected rate loses its message. Both rates are
    // checked before returning, so both can be flagged at once.
    m_errors.clear();
    for (const char *name : {"tauxTPS", "tauxTVQ"}) {
        const int at = paramRowOf(QLatin1String(name));
        const QString error = validateNombre(text(at).trimmed(), QStringLiteral("0.05"));
        if (!error.isEmpty())
            m_errors.insert(at, error);
    }
    // Emitted before the early return, so listeners learn of new messages and of cleared ones
    // alike.
    emit stateChanged();
    if (!m_errors.isEmpty())
        return;
    updateParamApp();
}

void ParamAppEditor::updateParamApp()
{
    // The fields are added in paramSaveOrder() after whatever the base form holds. Reformatting a
    // rate affects what is sent, while m_record keeps the typed text.
    Form body = form();
    for (int at : paramSaveOrder()) {
        const ParamRow &row = paramRows().at(at);
        // A rate is stored as the records write numbers, whatever was typed.
        body.add(row.formName, row.kind == ParamRow::Kind::Decimal ? typedDecimalFormat(text(at)) : text(at));
    }
    postSave(QStringLiteral("updateParam_V8.php"), body);
}
