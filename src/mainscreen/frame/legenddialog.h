#pragma once

// The legend of the status colours: one row per loaded status, in the order
// they came, then the note about the waiting list.

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

#include "foundation/records/statutinfo.h"

struct LegendRow {
    std::optional<QColor> colour; // none when the status's colour text is no colour
    QString text;
};

QList<LegendRow> getLegendeList(const QList<StatutInfo> &listStatut);

// "Légende" over its rows and one "fermer" button; only its button closes it.
class LegendDialog : public QDialog
{
    Q_OBJECT
public:
    LegendDialog(const QList<LegendRow> &rows, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
