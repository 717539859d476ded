#pragma once

// What the main screen shows in its place once the account key could not be
// re-validated: nothing else can load, so it says why and offers the ways on
// that the start-up's dialog offers (the offline viewer, another account).

#include <QWidget>

class QLabel;

// "Problème de connexion", and the message of the start-up's dialog.
QString connectionProblemTitle();
QString connectionProblemMessage(const QString &why);

class ConnectionProblemNotice : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectionProblemNotice(QWidget *parent = nullptr);

    void setWhy(const QString &why);

signals:
    void offlinePressed();
    void otherAccountPressed();

private:
    QLabel *m_message;
};
