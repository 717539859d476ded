#include "editors/casenaeditor.h"

#include <QDate>
#include <QTime>

#include "foundation/core/json.h"
#include "foundation/core/lookups.h"
#include "foundation/requests/caserequests.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/utils.h"

namespace
{

const QString formatDebut = QStringLiteral("yyyy-MM-dd HH:mm");

// A day and minutes past its start as "yyyy-MM-dd HH:mm", on the wall clock
// (whole days, then a time of day), so a daylight-saving change moves nothing.
QString dayAtMinutes(const QDate &day, int minutes)
{
    const int days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const int rest = minutes - days * 1440;
    return day.addDays(days).toString(Qt::ISODate) + QLatin1Char(' ') +
           QTime(rest / 60, rest % 60).toString(QStringLiteral("HH:mm"));
}

struct Moment {
    QDate day;
    QTime time;
};

// "yyyy-MM-dd HH:mm" read as a date and a time of day apart.
std::optional<Moment> moment(const QString &text)
{
    if (text.size() != 16 || text.at(10) != QLatin1Char(' '))
        return std::nullopt;
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm"));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return Moment{day, time};
}

// Decimal hours of a time of day in their shortest text, always with a point.
QString hoursText(const QTime &time)
{
    return jsonDoubleText(time.hour() + time.minute() / 60.0);
}

} // namespace

CaseNaEditor::CaseNaEditor(WebService &web, const QString &license, const CaseNaPageArgs &args, QObject *parent)
    : EditorModel(web, license, parent), m_start(args)
{
    setBusy(true);
}

void CaseNaEditor::start()
{
    m_idToiletteur = m_start.idToiletteur;
    m_idCaseHoraire = m_start.idCaseHoraire.isEmpty() ? QStringLiteral("0") : m_start.idCaseHoraire;
    m_params = m_start.params;
    m_listColorName = {QStringLiteral("aucun"), m_params.borderBlack(),  m_params.borderRed(),
                       m_params.borderYellow(), m_params.borderOrange(), m_params.borderTurquoise(),
                       m_params.borderGreen(),  m_params.borderBlue()};
    m_title = m_idCaseHoraire == QLatin1String("0") ? QStringLiteral("Nouvel non-dispo      ")
                                                    : QStringLiteral("Modif. non-dispo        ");
    setBusy(true);
    emit stateChanged();
    getDataFillListTypeCase();
}

void CaseNaEditor::fail(const QString &error)
{
    // The busy state ends and what the form holds stays.
    setBusy(false);
    EditorModel::fail(error);
}

void CaseNaEditor::getDataFillListTypeCase()
{
    TypeCaseRequests::all({web(), license()}, this, [this](const Result<QList<TypeCaseInfo>> &types) {
        if (!types)
            return fail(types.errorText());
        m_listTypeCaseInfo = *types;
        for (const TypeCaseInfo &t : *types)
            m_listTypeCase.append(t.typeCase());
        if (m_idCaseHoraire == QLatin1String("0"))
            fillNewSlot();
        else
            fillInfoCaseNA();
    });
}

void CaseNaEditor::fillNewSlot()
{
    // With fewer than three types no default is guessed: the type stays
    // empty and the save asks for one.
    m_typeCase = m_listTypeCase.size() >= 3 ? m_listTypeCase.at(2) : QString();
    if (m_start.dateDebut.isValid()) {
        m_dateDebut = m_start.dateDebut.toString(formatDebut);
        // Thirty minutes later on the wall clock, whatever the day's length.
        m_heureFin = m_start.dateDebut.time().addSecs(30 * 60).toString(QStringLiteral("HH:mm"));
    } else {
        m_dateDebut.clear();
        m_heureFin.clear();
    }
    m_note.clear();
    setBusy(false);
    // A new slot can be saved at once, and leaving it asks first.
    setChanged(true);
    emit stateChanged();
}

void CaseNaEditor::fillInfoCaseNA()
{
    loadRecord<CaseHoraire>(
        QStringLiteral("getCaseHoraireById_V1.php"), {QStringLiteral("idCaseHoraire"), m_idCaseHoraire},
        [this](const std::optional<CaseHoraire> &found) {
            if (!found) {
                // Gone from the service: a save makes a new slot, so the
                // form starts as a new one.
                m_idCaseHoraire = QStringLiteral("0");
                m_title = QStringLiteral("Nouvel non-dispo      ");
                return fillNewSlot();
            }
            fillSlot(*found);
        },
        [this] { setBusy(false); });
}

void CaseNaEditor::fillSlot(const CaseHoraire &slot)
{
    const QDate day = QDate::fromString(slot.dateJour().left(10), Qt::ISODate);
    const Result<int> b = strHeureToMinute(slot.hreDebut());
    const Result<int> e = strHeureToMinute(slot.hreFin());
    if (!day.isValid())
        return fail(QStringLiteral("Date invalide: ") + slot.dateJour());
    if (!b || !e)
        return fail(!b ? b.errorText() : e.errorText());
    m_info = slot;
    emit slotLoaded();
    selectType(slot.descFr());
    const QString typeId = getIdTypeCaseInList(m_listTypeCaseInfo, m_typeCase);
    // An opening slot ends when the salon opens: that is the time shown.
    m_dateDebut = dayAtMinutes(day, typeId == QLatin1String("-1") ? *e : *b);
    m_heureFin = dayAtMinutes(day, *e).mid(11);
    selectType(slot.descFr());
    m_note = slot.noteRDV();
    m_borderColor = slot.borderColor().isEmpty() ? noBorderColorHex() : slot.borderColor();
    setBusy(false);
    setChanged(false);
}

void CaseNaEditor::selectType(const QString &label)
{
    editQuietly(m_typeCase, label);
    m_typeCaseError.clear();
    const QString id = getIdTypeCaseInList(m_listTypeCaseInfo, label);
    if (id == QLatin1String("-1") || id == QLatin1String("-99")) {
        m_endEditable = false;
    } else if (id == QLatin1String("-2")) {
        m_endEditable = false;
        m_heureFin = QStringLiteral("23:59");
        m_heureFinError.clear();
    } else {
        m_endEditable = true;
    }
}

void CaseNaEditor::onSelectTypeCase(const QString &label)
{
    selectType(label);
    emit stateChanged();
}

void CaseNaEditor::onSelectBorder(int index)
{
    const QStringList palette = getArrayColorHex();
    if (index < 0 || index >= palette.size())
        return;
    edit(m_borderColor, palette.at(index));
}

void CaseNaEditor::setDateDebut(const QString &text)
{
    if (!text.isEmpty())
        m_dateDebutError.clear();
    edit(m_dateDebut, text);
}

void CaseNaEditor::setHeureFin(const QString &text)
{
    if (!text.isEmpty())
        m_heureFinError.clear();
    edit(m_heureFin, text);
}

void CaseNaEditor::setNote(const QString &text)
{
    // The note's page redraws itself as the user types.
    editQuietly(m_note, text);
}

QDateTime CaseNaEditor::dateTimeDebut() const
{
    const auto start = moment(m_dateDebut);
    return start ? QDateTime(start->day, start->time) : QDateTime();
}

QDateTime CaseNaEditor::dateTimeFin() const
{
    const auto start = moment(m_dateDebut);
    const auto end = moment(m_dateDebut.left(11) + m_heureFin);
    if (!start)
        return QDateTime();
    return QDateTime(start->day, end ? end->time : start->time);
}

std::optional<CaseNaFields> CaseNaEditor::fieldsToSend() const
{
    const QString typeId = getIdTypeCaseInList(m_listTypeCaseInfo, m_typeCase);
    // The start field's date at a given time.
    const QString date = m_dateDebut.left(11);
    QString debut = m_dateDebut;
    QString fin = date + m_heureFin;
    if (typeId == QLatin1String("-1")) {
        debut = date + QStringLiteral("00:00");
        fin = m_dateDebut;
    } else if (typeId == QLatin1String("-2")) {
        fin = date + QStringLiteral("23:59");
    } else if (typeId == QLatin1String("-99")) {
        debut = date + QStringLiteral("00:00");
        fin = date + QStringLiteral("23:59");
    }
    const auto start = moment(debut);
    const auto end = moment(fin);
    if (!start || !end)
        return std::nullopt;
    return CaseNaFields{start->day.toString(Qt::ISODate), hoursText(start->time), hoursText(end->time), typeId};
}

void CaseNaEditor::saveFiche()
{
    if (isSaving())
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    m_typeCaseError = requiredError(m_typeCase);
    m_heureFinError = requiredError(m_heureFin);
    // The start is read-only and always set, unless the opener gave none:
    // one that is not a moment counts as empty.
    m_dateDebutError = requiredError(moment(m_dateDebut) ? m_dateDebut : QString());
    const std::optional<CaseNaFields> fields = fieldsToSend();
    if (!fields && m_heureFinError.isEmpty() && m_dateDebutError.isEmpty())
        m_heureFinError = requiredError(QString()); // an end that is not a time of day
    if (!m_typeCaseError.isEmpty() || !m_heureFinError.isEmpty() || !m_dateDebutError.isEmpty()) {
        emit stateChanged();
        return;
    }
    updateCaseNA(*fields);
}

void CaseNaEditor::updateCaseNA(const CaseNaFields &fields)
{
    const QString border = m_borderColor == noBorderColorHex() ? QString() : m_borderColor;
    const ServiceRequest request =
        withLicense(license(), CaseNaRequests::update({m_idCaseHoraire, fields.dateJour, fields.hreDebut, fields.hreFin,
                                                       fields.typeCaseHoraire, m_idToiletteur, m_note, border}));
    postSave(
        request.script, request.form, [this](const QString &reply) { emit finished(QStringLiteral("saved~") + reply); },
        CaseNaRequests::doublonText());
}
