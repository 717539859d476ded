#pragma once

// Ten-digit telephone numbers: their display and the check of the forms.

#include <QString>

// A text of exactly ten characters in groups of 3, 3 and 4 joined by
// separator; any other text unchanged. Only the length is looked at.
QString phoneFormat(const QString &tel, const QString &separator);

// "" when the trimmed text is ten ASCII digits; otherwise "est vide",
// "doit contenir 10 chiffres." or "a des caractères invalides".
QString validateTel(const QString &tel);

// The check of one of a client's two phone fields: "au moins un numéro doit
// être spécifié" when both are empty; an empty field is valid when the other
// is filled; otherwise what validateTel says of this one.
QString validateTelClient(const QString &tel, const QString &autreTel);
