#pragma once

#include <QString>

#include "platform/net/httptransport.h"

// A transport of the network module, owned by owner; the module is opened at
// the first call. nullptr when it cannot be opened (httpModuleError() says
// why, in French, for the user): the request then fails as a transport error.
HttpTransport *newHttpTransport(QObject *owner);
QString httpModuleError();
