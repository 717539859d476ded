/*
 * Builds a full-screen notice from a centred title, a wrapped message and two buttons. Two free
 * functions hold the title and message wording, so a dialog can show the same text. The
 * constructor leaves the message empty; setWhy fills it and can be called again to replace the
 * reason. The buttons only pass their clicks on as signals, so what each choice leads to is
 * decided outside the widget.
 */
#include "mainscreen/startup/connectionproblem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/dialogs.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

QString connectionProblemTitle()
{
    return QStringLiteral("Problème de connexion");
}

// The reason comes first, then an empty line and the invitation to choose. An empty reason still
// leaves the two line breaks at the top.
QString connectionProblemMessage(const QString &why)
{
    return why + QStringLiteral("\n\nUn problème de connexion est survenu, voici vos options:");
}

ConnectionProblemNotice::ConnectionProblemNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionProblem"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);

    QLabel *title = plainLabel(connectionProblemTitle(), this);
    title->setObjectName(QStringLiteral("connectionProblemTitle"));
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    // The reason may quote the service's reply: wrapped, and never what sizes the screen.
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(QStringLiteral("connectionProblemMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // With Ignored the label's width hint no longer counts, so a long unbroken reason cannot force
    // the window wider.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *offline =
        raisedButton(QStringLiteral("Mode Hors ligne"), Theme::color(Theme::Role::DialogButton), this);
    offline->setObjectName(QStringLiteral("connectionProblemOffline"));
    connect(offline, &QPushButton::clicked, this, &ConnectionProblemNotice::offlinePressed);
    buttons->addWidget(offline);
    QPushButton *other = raisedButton(QStringLiteral("Se connecter avec un autre compte"),
                                      Theme::color(Theme::Role::DialogButton), this);
    other->setObjectName(QStringLiteral("connectionProblemOtherAccount"));
    connect(other, &QPushButton::clicked, this, &ConnectionProblemNotice::otherAccountPressed);
    buttons->addWidget(other);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // One share of the spare height goes above the title and two below the buttons, so 300 spare
    // pixels split into about 100 and 200.
    outer->addStretch(2);
}

void ConnectionProblemNotice::setWhy(const QString &why)
{
    setPlainText(m_message, connectionProblemMessage(why));
}
