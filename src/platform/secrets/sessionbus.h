#pragma once

#include <QByteArray>

// Whether the session bus named by address (as DBUS_SESSION_BUS_ADDRESS
// gives it) may answer: false only when it names local sockets alone and
// none of them takes a connection. An empty address (a bus may be launched
// on demand) or a transport not tried here counts as one that may answer.
bool sessionBusMayAnswer(const QByteArray &address);
