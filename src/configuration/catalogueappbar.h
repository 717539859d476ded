#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// The app bar of the service, breed and settings screens: the back arrow,
// the title, the text button "enreg." and the save icon "ENREGISTRER".
class CatalogueAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogueAppBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // Both save buttons.
    void setSaveEnabled(bool enabled);

signals:
    void back();
    void save();

private:
    QLabel *m_title;
    QToolButton *m_saveText;
    QToolButton *m_saveIcon;
};
