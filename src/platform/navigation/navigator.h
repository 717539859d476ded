#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <functional>
#include <optional>

// The page stack. A pushed page is shown until it is popped; its opener hears
// how it closed: a text ("cancel", "saved", ...) or no value when it was left
// by the back arrow. A popped page is deleted once its opener has been told.
// The shown page keeps the keyboard: pushed, shown again, or when the focus
// it held went nowhere.
class Navigator : public QStackedWidget
{
    Q_OBJECT
public:
    using OnClosed = std::function<void(std::optional<QString>)>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Shows page on top; the navigator takes ownership.
    void push(QWidget *page, OnClosed onClosed = {});
    // Closes the top page with a result. The first page is never popped.
    void pop(const QString &result);
    // Closes the top page with no result (the back arrow).
    void pop();
    // Puts page in place of the top page; the replaced page's opener is not
    // told, and the new page's closing goes to onClosed.
    void replace(QWidget *page, OnClosed onClosed = {});
    // Removes every page, openers untold, and shows page alone.
    void clearTo(QWidget *page);

    QWidget *currentPage() const;
    int depth() const;
    bool contains(const QWidget *page) const;

    // The navigator that holds widget (or one of its ancestors), or nullptr.
    static Navigator *of(const QWidget *widget);

signals:
    void currentPageChanged(QWidget *page);

private:
    struct Entry {
        QPointer<QWidget> page;
        OnClosed onClosed;
    };
    void popWith(std::optional<QString> result);
    // Gives the shown page the keyboard when nothing on it has it.
    void focusCurrent();
    void discard(QWidget *page);

    QList<Entry> m_entries;
};
