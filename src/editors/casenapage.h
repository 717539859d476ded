#pragma once

#include "editors/casenaeditor.h"
#include "editors/editorseams.h"
#include "foundation/shell/recordpage.h"

struct CaseNaPageArgs;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class Session;

// The non-availability slot editor's page: type, start, end, note and
// border colour of one slot over the editor's state. It closes with
// "cancel" or "saved~" followed by the save reply.
class CaseNaPage : public RecordPage
{
    Q_OBJECT
public:
    CaseNaPage(Session &session, const CaseNaPageArgs &args, const EditorSeams &seams, QWidget *parent = nullptr);

    CaseNaEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh() override;
    void showDebutPicker();
    void showFinPicker();

    CaseNaEditor *m_editor;
    QLabel *m_square;
    QToolButton *m_typeMenu;
    QLineEdit *m_type;
    QLineEdit *m_debut;
    QLineEdit *m_fin;
    QPlainTextEdit *m_note;
    QStringList m_shownTypes;
};
