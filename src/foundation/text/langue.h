#pragma once

// Labels that several screens show, written once, and the small pieces that
// many forms share.

#include <QString>

class QStandardItem;

class Langue
{
public:
    Langue() = delete;

    static QString login() { return QStringLiteral("Connexion"); }
    static QString pourboire() { return QStringLiteral("Tip"); }
    static QString typePaiement() { return QStringLiteral("Payé par"); }
    static QString noteRdv() { return QStringLiteral("Note RDV"); }
    static QString dureeMinute() { return QStringLiteral("Minutes"); }
    static QString saisirHeureFin() { return QStringLiteral("Saisir l'heure de fin"); }
    static QString dateRdv() { return QStringLiteral("Date du RDV"); }
    static QString ajouterExtra() { return QStringLiteral("Ajouter Extra"); }
    static QString prixAvTx() { return QStringLiteral("Av Taxes"); }
    static QString prix() { return QStringLiteral("Prix"); }
    static QString soins() { return QStringLiteral("Soins"); }
    static QString listeSoins() { return QStringLiteral("Liste des soins"); }
    static QString border() { return QStringLiteral("Bordure"); }
    static QString infoRdv() { return QStringLiteral("INFO RDV"); }
    static QString noteAnimal() { return QStringLiteral("Note animal"); }
    static QString typeExtraction() { return QStringLiteral("Extraction"); }
    static QString toiletteurPrefere() { return QStringLiteral("Toil. préf."); }
    static QString minSup() { return QStringLiteral("minutes"); }
    static QString prixSup() { return QStringLiteral("prix"); }
    static QString nomAnimal() { return QStringLiteral("Nom animal"); }
    static QString btnAddClient() { return QStringLiteral("Enregistrer client"); }
    static QString lblNouveauClient() { return QStringLiteral(" NOUVEAU CLIENT"); }
    static QString courriel() { return QStringLiteral("courriel"); }
    static QString adresse() { return QStringLiteral("adresse"); }
    static QString nom() { return QStringLiteral("nom"); }
    static QString prenom() { return QStringLiteral("prénom"); }
    static QString telCell() { return QStringLiteral("cellulaire"); }
    static QString telMaison() { return QStringLiteral("fixe"); }
    static QString inverserTel() { return QStringLiteral("Inverser les numéros de téléphone"); }
    static QString rdvPrec() { return QStringLiteral("     RDV"); }
    static QString notes() { return QStringLiteral("Notes"); }
    static QString infos() { return QStringLiteral("Infos"); }
    static QString save() { return QStringLiteral("ENREGISTRER"); }
    static QString saveBtn() { return QStringLiteral("enreg."); }
    static QString listeDesEmployes() { return QStringLiteral("Liste des employés"); }
    // A save refused before posting: the fields say which and why.
    static QString champsInvalides() { return QStringLiteral("Certains champs sont invalides"); }
};

// The required-field check: "champ obligatoire" for a null or empty text,
// "" (valid) otherwise; a text of blanks is valid.
QString validateChampObligatoire(const QString &value);
// The check of a typed number (a price, minutes, km, a rate, a tip): "" when
// the text reads as a number (a comma counting as a point), otherwise "doit
// être un nombre", followed by " (ex.: example)" when an example is given.
QString validateNombre(const QString &value, const QString &example = QString());
// A typed number's field: "champ obligatoire" when empty or blank and
// required, "" when empty or blank and not, otherwise validateNombre.
QString validateChampNombre(const QString &value, bool required);
// The same check with the message "Please enter term value".
QString validateTermValue(const QString &value);

// A drop-down entry 48 high whose value (Qt::UserRole) and shown text are the
// text; the caller's model takes ownership.
QStandardItem *getTextMenuItem(const QString &text);
