#include "foundation/shell/editormodel.h"

#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/langue.h"

EditorModel::EditorModel(WebService &web, const QString &license, QObject *parent)
    : QObject(parent), m_web(web), m_license(license)
{
}

Form EditorModel::form(std::initializer_list<QPair<QString, QString>> fields) const
{
    return Session::formFor(m_license, fields);
}

QString EditorModel::requiredError(const QString &value)
{
    return validateChampObligatoire(value);
}

void EditorModel::postSave(const QString &script, const Form &form, std::function<void(const QString &reply)> onSucces,
                           const QString &doublonText)
{
    if (m_busy)
        return;
    m_busy = true;
    emit stateChanged();
    m_web.post(script, form, this, [this, onSucces = std::move(onSucces), doublonText](const ServiceReply &reply) {
        m_busy = false;
        const Result<QString> text = textReply(reply);
        emit stateChanged();
        if (!text) {
            emit toast(saveErrorText(text.errorText()));
            return;
        }
        if (replySucces(*text)) {
            if (onSucces)
                onSucces(*text);
            else
                emit finished(QStringLiteral("saved"));
        } else if (!doublonText.isEmpty() && replyDoublon(*text)) {
            emit toast(doublonText);
        } else {
            emit toast(saveErrorText(*text));
        }
    });
}
