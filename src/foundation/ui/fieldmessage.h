#pragma once

// The message under a form field: hidden while empty, always plain text.

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

QLabel *fieldMessageLabel(const QString &name, QWidget *parent);
// Shows text under the field, or hides the label when text is empty.
void setFieldMessage(QLabel *label, const QString &text);
// The field with its message (named name) under it, in a column of their own.
QVBoxLayout *withFieldMessage(QWidget *field, const QString &name, QLabel **message, QWidget *parent);
