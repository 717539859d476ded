/*
 * Turns typing in an address field into a list of suggestions to choose from. An edit restarts the
 * debounce timer, its timeout sends the query, and the reply is decoded and handed to applyReply,
 * which fills the list and stops the spinner. The callbacks share m_generation: a reply carries
 * the number its query was given and is dropped once that number has moved on. Choosing a
 * suggestion raises the number as well, so that the list stays closed afterwards.
 */
#include "foundation/ui/autocompleteaddress.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/core/json.h"
#include "foundation/ui/theme.h"
#include "platform/net/mapsclient.h"

Result<QStringList> decodeAddressSuggestions(const QByteArray &body)
{
    // The parser owns the memory behind the elements and string views below, so it has to outlive
    // them; the descriptions are copied into QStrings before it goes.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("la réponse n'est pas du JSON"));
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("la réponse n'est pas un objet JSON"));
    simdjson::dom::element predictions;
    // A missing key and an explicit null both mean no suggestions; a value of another type than a
    // list is an error.
    if (object.at_key("predictions").get(predictions) != simdjson::SUCCESS || predictions.is_null())
        return QStringList();
    simdjson::dom::array list;
    if (predictions.get_array().get(list) != simdjson::SUCCESS)
        return jsonShapeError(QStringLiteral("\"predictions\" n'est pas une liste"));
    QStringList out;
    for (simdjson::dom::element item : list) {
        simdjson::dom::object prediction;
        // One item that is not an object rejects the whole reply, while an item without a usable
        // description is merely skipped.
        if (item.get_object().get(prediction) != simdjson::SUCCESS)
            return jsonShapeError(QStringLiteral("une suggestion n'est pas un objet JSON"));
        std::string_view description;
        if (prediction.at_key("description").get_string().get(description) == simdjson::SUCCESS && !description.empty())
            out.append(QString::fromUtf8(description.data(), qsizetype(description.size())));
    }
    return out;
}

AdresseAutocomplete::AdresseAutocomplete(MapsClient *maps, QWidget *parent, const QIcon &icon)
    : QWidget(parent), m_maps(maps), m_edit(new QLineEdit(this)), m_spinner(new QLabel(this)),
      m_list(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *caption = new QLabel(QStringLiteral("adresse"), this);
    Theme::setLook(caption, "caption");
    caption->setBuddy(m_edit);
    layout->addWidget(caption);

    m_edit->setObjectName(QStringLiteral("adresseField"));
    m_edit->setPlaceholderText(QStringLiteral("adresse"));
    Theme::setLook(m_edit, "outlinedField");
    // Without an icon from the caller, a small house is drawn in the primary colour: a triangle
    // for the roof over a rectangle.
    QIcon home = icon;
    if (home.isNull()) {
        QPixmap glyph(16, 16);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::primaryColor());
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(1, 8)}));
        p.drawRect(3, 8, 10, 7);
        home = QIcon(glyph);
    }
    m_edit->addAction(home, QLineEdit::LeadingPosition);

    m_spinner->setObjectName(QStringLiteral("adresseSpinner"));
    m_spinner->setFixedSize(14, 14);
    m_spinner->setText(QStringLiteral("◌"));
    m_spinner->hide();
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(m_edit, 1);
    row->addWidget(m_spinner);
    layout->addLayout(row);

    m_list->setObjectName(QStringLiteral("adresseSuggestions"));
    // Chosen with the mouse: Tab goes on to the next field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMaximumHeight(220);
    m_list->hide();
    layout->addWidget(m_list);

    // Starting a running single-shot timer restarts it, so a burst of edits ends in one query, for
    // the text stored last.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { fetchSuggestions(m_pendingQuery); });
    // textEdited is emitted for the user's edits only. Connecting textChanged instead would make
    // setText, and the setText of a choice, start queries.
    connect(m_edit, &QLineEdit::textEdited, this, &AdresseAutocomplete::onTextChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        emit changed();
        if (!m_suggestions.isEmpty())
            selectSuggestion(0);
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The row is read before the choice, because selectSuggestion clears the list and with it
        // deletes item.
        const int index = m_list->row(item);
        qDebug().noquote() << "Adresse sélectionnée:" << m_suggestions.value(index);
        selectSuggestion(index);
    });
}

QString AdresseAutocomplete::text() const
{
    return m_edit->text();
}

void AdresseAutocomplete::setText(const QString &text)
{
    m_edit->setText(text);
}

void AdresseAutocomplete::onTextChanged(const QString &text)
{
    emit changed();
    // For selectingMs after a choice, edits are still announced but start no query.
    if (m_selecting)
        return;
    m_debounce.stop();
    const QString query = text.trimmed();
    // At least four characters must remain after trimming: " 12 r" is sent as "12 r", while " 12 "
    // is too short. The generation is not raised here, so the previous query stays the latest
    // until the timer fires.
    if (query.size() > 3) {
        m_pendingQuery = query;
        m_debounce.start();
        return;
    }
    ++m_generation; // a reply still on its way is for a text that is gone
    showSuggestions({});
    setLoading(false);
}

void AdresseAutocomplete::fetchSuggestions(const QString &query)
{
    // Without a maps service the field remains a plain text field, and the spinner never starts.
    if (!m_maps)
        return;
    const quint64 generation = ++m_generation;
    setLoading(true);
    m_maps->autocomplete(query, this, [this, generation](const NetReply &reply) {
        if (generation != m_generation)
            return;
        if (reply.failed()) {
            qWarning().noquote() << "Erreur autocomplete adresse:" << reply.errorText();
            // Failures end in applyReply with an empty list, which removes old suggestions and
            // stops the spinner.
            applyReply(generation, {});
            return;
        }
        if (reply.status != 200) {
            applyReply(generation, {});
            return;
        }
        const Result<QStringList> decoded = decodeAddressSuggestions(reply.body);
        if (!decoded.ok())
            qWarning().noquote() << "Erreur autocomplete adresse:" << decoded.errorText();
        applyReply(generation, decoded.ok() ? decoded.value() : QStringList());
    });
}

void AdresseAutocomplete::applyReply(quint64 generation, const QStringList &suggestions)
{
    // An outdated reply must leave the spinner alone too, since it may belong to a newer query.
    if (generation != m_generation)
        return;
    showSuggestions(suggestions);
    setLoading(false);
}

void AdresseAutocomplete::selectSuggestion(int index)
{
    // Also covers an index that outlived its list, such as one given after the suggestions were
    // cleared.
    if (index < 0 || index >= m_suggestions.size())
        return;
    const QString description = m_suggestions[index];
    m_selecting = true;
    // Raising the generation drops a reply under way, and stopping the timer drops a query not yet
    // sent; either could otherwise reopen the list over the chosen address.
    ++m_generation;
    m_debounce.stop();
    m_edit->setText(description);
    m_edit->setCursorPosition(int(description.size()));
    emit changed();
    showSuggestions({});
    setLoading(false);
    m_edit->clearFocus();
    // Tied to this, so the timer does not touch the flag of a destroyed widget.
    QTimer::singleShot(selectingMs, this, [this] { m_selecting = false; });
}

void AdresseAutocomplete::showSuggestions(const QStringList &suggestions)
{
    // The strings and the rows are replaced together in the same order, which lets a clicked row
    // serve as an index into m_suggestions.
    m_suggestions = suggestions;
    m_list->clear();
    m_list->addItems(suggestions);
    m_list->setVisible(!suggestions.isEmpty());
}

void AdresseAutocomplete::setLoading(bool loading)
{
    m_loading = loading;
    m_spinner->setVisible(loading);
}
