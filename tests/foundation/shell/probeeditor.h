#pragma once

// The smallest record editor over the shared model, against the stand-in:
// one note, a record load the test sets or a breed it reads, and saves over
// the shared tail.

#include <QtTest>
#include <memory>

#include "foundation/records/raceinfo.h"
#include "foundation/shell/editormodel.h"
#include "support/servicefixture.h"

inline const QString probeScript = QStringLiteral("updateCaseNA_V5.php");
inline const QString probeReadScript = QStringLiteral("getRaceById.php");
inline const QString probeTailScript = QStringLiteral("getRace.php");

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
    // Reads the breed idRace as a record that needs every breed after its
    // row (the tail), and fails when the service no longer has it; a failed
    // read toasts "Race: " and why.
    void readWithTail(const QString &idRace)
    {
        RecordRead<RaceInfo> how;
        how.read = recordById<RaceInfo>(probeReadScript, {QStringLiteral("idRace"), idRace});
        how.missing = QStringLiteral("Race introuvable");
        how.failedText = [](const QString &why) { return QStringLiteral("Race: ") + why; };
        how.onFailed = [this] { ++m_failures; };
        how.found = [this](const std::optional<RaceInfo> &race) {
            ++m_answers;
            m_found = race;
        };
        how.tail = [this](const RaceInfo &, std::function<void(const QString &)> done) {
            postRecords<RaceInfo>({web(), license()}, {probeTailScript, form()}, this,
                                  [this, done](const Result<QList<RaceInfo>> &races) {
                                      if (races)
                                          m_tail = int(races->size());
                                      done(races ? QString() : races.errorText());
                                  });
        };
        loadRecord(std::move(how));
    }
    int answers() const { return m_answers; }
    int failures() const { return m_failures; }
    // The breeds the tail read, -1 before it did.
    int tail() const { return m_tail; }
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
    int m_failures = 0;
    int m_tail = -1;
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
