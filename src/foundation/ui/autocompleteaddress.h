#pragma once

#include <QByteArray>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "foundation/core/result.h"

class MapsClient;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The suggestions of one autocompletion reply: the "description" of each of
// its "predictions", in order, empty ones dropped; no "predictions" gives
// none. A body that is not a JSON object of that shape is an error.
Result<QStringList> decodeAddressSuggestions(const QByteArray &body);

// The address field: 400 ms after the last edit of a text longer than 3
// characters (trimmed), it asks the maps service for street addresses in
// Canada and lists them under the field; choosing one (click, or Enter for
// the first) puts it in the field. Only the reply to the latest query is
// applied, and none once a suggestion was chosen or the text got short.
//
// changed() is emitted for every edit by the user (before anything else), on
// Enter (before a suggestion is chosen) and after a choice; never for
// setText().
class AdresseAutocomplete : public QWidget
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 400;
    static constexpr int selectingMs = 100;

    explicit AdresseAutocomplete(MapsClient *maps, QWidget *parent = nullptr, const QIcon &icon = QIcon());

    QString text() const;
    void setText(const QString &text);

    QLineEdit *lineEdit() const { return m_edit; }
    QListWidget *suggestionList() const { return m_list; }
    QStringList suggestions() const { return m_suggestions; }
    bool isLoading() const { return m_loading; }

    void selectSuggestion(int index);

signals:
    void changed();

private:
    void onTextChanged(const QString &text);
    void fetchSuggestions(const QString &query);
    void applyReply(quint64 generation, const QStringList &suggestions);
    void showSuggestions(const QStringList &suggestions);
    void setLoading(bool loading);

    MapsClient *m_maps;
    QLineEdit *m_edit;
    QLabel *m_spinner;
    QListWidget *m_list;
    QTimer m_debounce;
    QString m_pendingQuery;
    QStringList m_suggestions;
    bool m_loading = false;
    bool m_selecting = false;
    // Raised by each query, each choice and each short text: a reply counts
    // only while it is the latest.
    quint64 m_generation = 0;
};
