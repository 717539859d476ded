#pragma once

#include <QWidget>

// Stands for a page whose screen is not built yet: says so, and its back
// button closes it with no result, as a page left unchanged does.
class PagePlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit PagePlaceholder(const QString &title,
                             const QString &message = QStringLiteral("Cet écran sera bientôt disponible."),
                             QWidget *parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
