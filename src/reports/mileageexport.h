#pragma once

// The mileage of a period: each day's route from the salon's initial address
// through the day's clients in appointment order and back, one road distance
// per leg, asked one after the other, written as "Calcul-Kilométrage.csv".

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "foundation/records/casehoraire.h"
#include "reports/roaddistance.h"

class MapsClient;
class QWidget;
class WebService;

inline const QString mileageFileName = QStringLiteral("Calcul-Kilométrage.csv");
inline const QString initialAddressLine = QStringLiteral("Votre adresse initiale dans les paramètres");

// One leg of a route and the row of the file it gives: an appointment, or
// the day's return row ("Retour", the groomer of the appointment before it).
struct MileageLeg {
    CaseHoraire row;
    QString origin;
    QString destination;
    bool isReturn = false;
    bool startsDay = false; // its origin is the initial address
};

// The legs of the appointments in reply order: a new day starts wherever
// dateJour differs from the record before.
QList<MileageLeg> mileageLegs(const QList<CaseHoraire> &caseHoraires, const QString &adresseInitiale);

// "prenomClient nomClient" of a row ("Retour " for a return row).
QString mileageClient(const CaseHoraire &row);

// The error text: each line once, at the place of its last addition.
void addMileageErrorLine(QString &errors, const QString &line);

// What one leg's reply adds to the error text; nothing for a distance.
void addMileageReplyErrors(QString &errors, const QList<MileageLeg> &legs, int leg, const DistanceReply &reply);

// The file: the header, one line per leg (replies[k] holds a distance for
// every leg k), and the total line without a line end.
QString mileageCsv(const QList<MileageLeg> &legs, const QList<DistanceReply> &replies);

// One run of the export, without widgets: the appointments, then the legs
// in order, never two distance requests at a time.
class MileageExport : public QObject
{
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind {
            Written,       // path: the file, handed to its application
            Text,          // text: the file's text, for a caller that writes it
            AddressErrors, // text: the lines of the error dialog; no file
            Failed,        // text: why nothing was written
        };
        Kind kind = Kind::Failed;
        QString path;
        QString text;
    };

    MileageExport(WebService &web, MapsClient &maps, const QString &license, const QString &adresseInitiale,
                  QObject *parent = nullptr);

    // Loads the period's appointments of a groomer ("1001" all of them).
    void start(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur);

    // Off: the run ends with the file's text rather than writing it.
    void setWritesFile(bool writes) { m_writesFile = writes; }

    bool isRunning() const { return m_running; }
    int legsDone() const { return int(m_replies.size()); }
    int legsTotal() const { return int(m_legs.size()); }

signals:
    void progress(int done, int total);
    void finished(const MileageExport::Outcome &outcome);

private:
    void requestLeg();
    void finish(const Outcome &outcome);
    void writeFile();

    WebService &m_web;
    MapsClient &m_maps;
    QString m_license;
    QString m_adresseInitiale;
    bool m_running = false;
    bool m_writesFile = true;
    QList<MileageLeg> m_legs;
    QList<DistanceReply> m_replies;
    QString m_errors;
};

// The export over a screen: a busy layer on context that counts the legs
// done, then the file opened, the "Adresse invalide pour:" dialog, or a
// toast. A second call while one runs on the same context is ignored.
// done(path) at the end, "" when no file was written.
void runMileageExport(QWidget *context, WebService &web, const QUrl &mapsBaseUrl, const QString &mapsKey,
                      const QString &license, const QString &adresseInitiale, const QString &dateDebut,
                      const QString &dateFin, const QString &idToiletteur,
                      std::function<void(const QString &path)> done = {});

// For a screen that writes the file itself: the same run tied to context,
// progress(done, total) after the load and after each leg, then done once
// with Text, AddressErrors or Failed.
void mileageExportText(WebService &web, const QUrl &mapsBaseUrl, const QString &mapsKey, const QString &license,
                       const QString &adresseInitiale, const QString &dateDebut, const QString &dateFin,
                       const QString &idToiletteur, QObject *context, std::function<void(int, int)> progress,
                       std::function<void(const MileageExport::Outcome &outcome)> done);
