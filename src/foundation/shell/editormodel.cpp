/*
 * Runs the record reads and saves of an editor. A read passes through the stored m_readRecord,
 * which reloadRecord() calls again after a failure. A save goes through beginSave(), which takes
 * the m_saving flag, then sendSave(), whose reply callback releases or keeps that flag before it
 * reports the result. Outcomes reach the page as signals, with stateChanged ahead of the toast or
 * of finished.
 */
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

SaveOutcome saveOutcome(const QString &reply, const QList<SaveDoublon> &doublons)
{
    if (replySucces(reply))
        return {true, QString()};
    for (const SaveDoublon &doublon : doublons) {
        if (reply.contains(doublon.word))
            return {false, doublon.text};
    }
    return {false, saveErrorText(reply)};
}

void EditorModel::reloadRecord()
{
    // The reader is tested first because askRecordAgain() already moves the record to loading;
    // without a reader it would stay there.
    if (!m_readRecord || !askRecordAgain())
        return;
    m_readRecord();
    emit stateChanged();
}

void EditorModel::recordFailed(const std::function<void()> &onFailed, const QString &error, const QString &text)
{
    // Runs while recordLoad() still gives the state from before the failure.
    if (onFailed)
        onFailed();
    setRecordLoad(LoadState::failed(error));
    fail(text);
}

bool EditorModel::recordAllowsSave()
{
    return recordLoad().allowsSave([this](const QString &why) { emit toast(why); });
}

void EditorModel::fail(const QString &text)
{
    emit stateChanged();
    emit toast(text);
}

QString EditorModel::requiredError(const QString &value)
{
    return validateChampObligatoire(value);
}

void EditorModel::postSave(const QString &script, const Form &form, std::function<void(const QString &reply)> onSucces,
                           const QString &doublonText)
{
    SaveReplies replies;
    replies.succes = std::move(onSucces);
    replies.doublon = doublonText;
    postSave(script, form, std::move(replies));
}

void EditorModel::postSave(const QString &script, const Form &form, SaveReplies replies)
{
    if (!beginSave())
        return;
    emit stateChanged();
    sendSave(script, form, std::move(replies));
}

bool EditorModel::beginSave()
{
    if (m_saving)
        return false;
    m_saving = true;
    return true;
}

void EditorModel::sendSave(const QString &script, const Form &form, SaveReplies replies)
{
    m_saving = true;
    QList<SaveDoublon> doublons = replies.doublons;
    // Appended last because saveOutcome() takes the first match in list order, wherever the words
    // stand in the reply.
    if (!replies.doublon.isEmpty())
        doublons.append({QStringLiteral("doublon"), replies.doublon});
    m_web.post(script, form, this, [this, replies = std::move(replies), doublons](const ServiceReply &reply) {
        const Result<QString> text = textReply(reply);
        const bool succes = text && replySucces(*text);
        // m_saving is still true here, so a postSave() made from ended is ignored.
        if (replies.ended)
            replies.ended();
        // Settled before the handlers run, so succes can post a follow-up save unless
        // keepSavingAfterSucces holds the flag; then endSave() must clear it.
        m_saving = succes && replies.keepSavingAfterSucces;
        emit stateChanged();
        if (!text) {
            emit toast(replies.lost ? replies.lost(text.errorText()) : saveErrorText(text.errorText()));
        } else if (succes) {
            if (replies.succes)
                replies.succes(*text);
            else
                emit finished(QStringLiteral("saved"));
        } else {
            emit toast(saveOutcome(*text, doublons).toast);
        }
    });
}
