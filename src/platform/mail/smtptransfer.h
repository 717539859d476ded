#pragma once

// What the program and its SMTP client module share. The program composes a
// mail; the module, which alone links libcurl and its dependencies, carries it
// to the server. The module is opened at the first send, so none of those
// libraries is loaded before then. Both sides are built from this tree with
// the same Qt, so Qt types cross the boundary.

#include <QByteArray>
#include <QString>

struct SmtpAccount {
    QString host;
    int port = 465;
    QString user;
    QString password;
    QString caFile; // a PEM bundle of CA certificates to trust (tests); "" for the system's
};

struct SmtpOutcome {
    bool ok = false;
    QString error; // why the send failed; never holds the password
};

// A mail as it goes over the wire: the envelope's two addresses and the
// composed message.
struct SmtpEnvelope {
    QString from;
    QString to;
    QByteArray mime;
};

// The module's one entry, exported under smtpTransferSymbol: one connection,
// one mail, the calling thread waits for the outcome.
using SmtpTransfer = void (*)(const SmtpAccount &account, const SmtpEnvelope &envelope, SmtpOutcome &outcome);
inline constexpr char smtpTransferSymbol[] = "brevaneSmtpTransfer";

// The module's file, as the build names it beside the executable.
inline constexpr char smtpModuleFileName[] = "libbrevane_mail.so";
