#pragma once

// What the interactions' toasts say when a list or record could not be read.

#include <QString>

class ServiceReply;
struct ServiceError;

// "Erreur de connexion : …" when no reply came, else "Erreur de chargement : …".
QString loadFailureText(const ServiceReply &reply, const ServiceError &error);
