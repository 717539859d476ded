#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

// The buttons that end every picker and dialog, in one order on every page
// and platform: cancel, then confirm, at the right. Cancel rejects the
// dialog, confirm accepts it; their QDialogButtonBox roles stay the standard
// Cancel and Ok.
QDialogButtonBox *dialogButtons(QDialog *dialog, const QString &cancelText = QStringLiteral("Annuler"),
                                const QString &okText = QStringLiteral("OK"));
