#pragma once

// The texts of the appointment actions: the SMS and clipboard messages, the
// receipt and appointment HTML, the invitation and the mail subjects. Pure
// functions of the settings record and the appointment, so each screen's
// variant can be checked without a screen.

#include <QList>
#include <QPair>
#include <QString>

#include "foundation/core/result.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/soinsextrainfo.h"

// The three screens that offer the actions; their copies differ in a few texts.
enum class ActionScreen { MainScreen, Editor, ClientScreen };

using Replacements = QList<QPair<QString, QString>>;

// Every occurrence of each word by its value, word after word in order.
QString replacePlaceholders(QString text, const Replacements &replacements);

// A boarding stay: its date text comes from the web service.
bool isPension(const CaseHoraire &record);

// "lundi 3 juin\n09:30\n" (French, Canada); fails on a date that does not read.
Result<QString> twoLineDate(const CaseHoraire &record);
// "lundi, 3 juin 09:30".
Result<QString> oneLineDate(const CaseHoraire &record);

// One recorded message: the script and the fields after "license".
struct SmsRequest {
    QString script;
    QString idCaseHoraire;
    QString telCell;
    QString message;
    QString type; // "1" confirmation, "6" reminder, "7" care finished

    QList<QPair<QString, QString>> fields() const;
};

Result<SmsRequest> confirmationRequest(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record);
// The clipboard confirmation; stayText replaces the date of a boarding stay.
Result<QString> confirmationCellText(const ParamAppInfo &params, const CaseHoraire &record, const QString &stayText);
// One confirmation for a group, dated by its first record.
Result<SmsRequest> confirmationGroupRequest(const ParamAppInfo &params, const CaseHoraire &first,
                                            const QString &idCaseHoraire, const QString &telCell);
SmsRequest soinsTerminesRequest(const ParamAppInfo &params, const CaseHoraire &record);
SmsRequest soinsTerminesGroupRequest(const ParamAppInfo &params, const QString &idCaseHoraire, const QString &telCell);
QString phoneSoinsTermineText(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record);
// msg1 or msg2 for the clipboard.
Result<QString> phoneMessageText(const QString &templateText, const ParamAppInfo &params, const CaseHoraire &record);
QString rappelText(const ParamAppInfo &params, const CaseHoraire &record);
SmsRequest rappelRequest(const ParamAppInfo &params, const CaseHoraire &record);
// What the calendar menus copy for the account type that sends by hand.
Result<QString> handConfirmationText(const ParamAppInfo &params, const CaseHoraire &record);
QString handSoinsTerminesText(const ParamAppInfo &params, const QString &nomAnimal);

// A value as HTML text: & < > " and ' escaped.
QString htmlText(const QString &value);

struct RecuExtras {
    QString rows;
    double total = 0;
};
RecuExtras receiptExtraRows(ActionScreen screen, const QList<SoinsExtraInfo> &extras);
// Fails when a tax rate of the appointment is not a number.
Result<QString> getHtmlRecu(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record,
                            const QString &rows, double extrasTotal);

QString rdvExtraRows(const QList<SoinsExtraInfo> &extras);
// stayText is HTML from the web service, used for a boarding stay.
Result<QString> getHtmlRDV(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record,
                           const QString &rows, const QString &stayText);

// The "invite.ics" of one appointment; an end past midnight falls on its own day.
Result<QString> invitationText(const ParamAppInfo &params, const CaseHoraire &record);

// "Reçu no", the receipt's number (idRecu, as its body gives it), " - " and the salon.
QString receiptMailSubject(const ParamAppInfo &params, const CaseHoraire &record);
Result<QString> rdvMailSubject(const ParamAppInfo &params, const CaseHoraire &record);

// The dialogs' send button.
QString sendButtonText(const QString &courriel);
// One plain address: local part, "@", a dotted domain; no blank, comma,
// semicolon, angle bracket or control character.
bool isMailAddress(const QString &address);
