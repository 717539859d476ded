#pragma once

// The smallest record editor over the shared model, against the stand-in:
// one note, a record load the test sets or a breed it reads, and saves over
// the shared tail.

#include "support/servicefixture.h"

#include "foundation/records/raceinfo.h"
#include "foundation/shell/editormodel.h"

#include <QtTest>

#include <memory>

inline const QString probeScript = QStringLiteral("updateCaseNA_V5.php");
inline const QString probeReadScript = QStringLiteral("getRaceById.php");

class ProbeEditor : public EditorModel
{
public:
    ProbeEditor(WebService &web, const QString &license) : EditorModel(web, license) {}

    const QString &note() const { return m_note; }
    void setNote(const QString &text) { edit(m_note, text); }
    void setRecord(const LoadState &state)
    {
        setRecordLoad(state);
        emit stateChanged();
    }
    // Reads the breed idRace; found() counts the answers and keeps the last.
    void read(const QString &idRace)
    {
        loadRecord<RaceInfo>(probeReadScript, {QStringLiteral("idRace"), idRace},
                             [this](const std::optional<RaceInfo> &race) {
                                 ++m_answers;
                                 m_found = race;
                             });
    }
    int answers() const { return m_answers; }
    const std::optional<RaceInfo> &found() const { return m_found; }
    void save(SaveReplies replies)
    {
        postSave(probeScript, form({{QStringLiteral("noteRDV"), m_note}}), std::move(replies));
    }
    // withSucces: the editor closes with "saved~" and the reply itself.
    void saveSimply(bool withSucces = false, const QString &doublon = QString())
    {
        if (withSucces)
            postSave(
                probeScript, form(), [this](const QString &reply) { emit finished(QStringLiteral("saved~") + reply); },
                doublon);
        else
            postSave(probeScript, form(), {}, doublon);
    }

private:
    QString m_note;
    int m_answers = 0;
    std::optional<RaceInfo> m_found;
};

// The editor over the fixture's service.
struct ProbeFixture : ServiceFixture {
    std::unique_ptr<ProbeEditor> editor = std::make_unique<ProbeEditor>(*web, key());
};

inline Fault bodyFault(const QByteArray &body)
{
    Fault fault;
    fault.body = body;
    return fault;
}
