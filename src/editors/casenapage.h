#pragma once

#include "editors/casenaeditor.h"
#include "editors/editorseams.h"

#include <QWidget>

struct CaseNaPageArgs;
class LoadingOverlay;
class PageAppBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class Session;

// The non-availability slot editor's page: type, start, end, note and
// border colour of one slot over the editor's state. It closes with
// "cancel" or "saved~" followed by the save reply.
class CaseNaPage : public QWidget
{
    Q_OBJECT
public:
    CaseNaPage(Session &session, const CaseNaPageArgs &args, const EditorSeams &seams, QWidget *parent = nullptr);

    CaseNaEditor &editor() { return *m_editor; }

    // The app bar's back arrow.
    void onLeavePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showDebutPicker();
    void showFinPicker();

    CaseNaEditor *m_editor;
    LoadingOverlay *m_overlay = nullptr;
    PageAppBar *m_bar;
    QLabel *m_square;
    QToolButton *m_typeMenu;
    QLineEdit *m_type;
    QLineEdit *m_debut;
    QLineEdit *m_fin;
    QLabel *m_typeError;
    QLabel *m_debutError;
    QLabel *m_finError;
    QPlainTextEdit *m_note;
    QStringList m_shownTypes;
};
