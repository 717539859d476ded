#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "foundation/ui/theme.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar's one action: a text button and an icon button that do the same.
struct PageAppBarAction {
    QString text;
    Theme::Icon icon = Theme::Icon::Save;
    QString textName;
    QString iconName;
    QString toolTip;

    // "enreg." and the save icon "ENREGISTRER" (saveText, saveIcon).
    static PageAppBarAction save();
};

struct PageAppBarOptions {
    QString title;
    // No value: the bar has only the back arrow and the title.
    std::optional<PageAppBarAction> action = PageAppBarAction::save();
    // The text button's font size in points; 0 keeps the bar's font.
    int actionPointSize = 0;
    // A second line under the buttons (tabs), taken over by the bar; the bar
    // then spans its whole width, without margins.
    QWidget *below = nullptr;
};

// The purple app bar of the record screens ("appBar"): the back arrow
// ("backButton"), the title ("title", plain text) and the action. Escape on
// the bar's page (its parent) presses the back arrow.
class PageAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit PageAppBar(QWidget *parent, const PageAppBarOptions &options = {});

    QLabel *title() const { return m_title; }
    void setTitle(const QString &title);
    // nullptr on a bar without an action.
    QToolButton *actionText() const { return m_actionText; }
    QToolButton *actionIcon() const { return m_actionIcon; }
    // Both action buttons.
    void setActionEnabled(bool enabled);
    // The size of the action's text, in points.
    void setActionPointSize(int points);

    // Puts widget between the back arrow and the title.
    void insertBeforeTitle(QWidget *widget);

signals:
    void back();
    void triggered();

private:
    QHBoxLayout *m_row;
    QLabel *m_title;
    QToolButton *m_actionText = nullptr;
    QToolButton *m_actionIcon = nullptr;
};
