#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "foundation/service/session.h"

// The pages one screen opens and another owns. Each screen folder installs a
// maker per page argument type; a screen opens a page by its arguments and
// gets the text the page closes with. A page whose maker is not installed
// opens as a placeholder named by Args::title().
class PageRegistry
{
public:
    template <class Args> using Maker = std::function<QWidget *(Session &session, const Args &args)>;
    // No value: left by the back arrow.
    using OnClosed = std::function<void(std::optional<QString> result)>;

    template <class Args> void install(Maker<Args> maker)
    {
        m_makers[std::type_index(typeid(Args))] = std::make_shared<const Holder<Args>>(std::move(maker));
    }

    template <class Args> bool installed() const { return m_makers.count(std::type_index(typeid(Args))) > 0; }

    // The page for args, or the placeholder.
    template <class Args> QWidget *make(Session &session, const Args &args) const
    {
        const auto found = m_makers.find(std::type_index(typeid(Args)));
        QWidget *page = nullptr;
        if (found != m_makers.end())
            page = static_cast<const Holder<Args> &>(*found->second).maker(session, args);
        return page ? page : placeholder(Args::title());
    }

    // Pushes the page on the page stack of from; onClosed gets its result
    // unless from is gone by then. Without a page stack nothing opens.
    template <class Args> void open(QWidget *from, Session &session, const Args &args, OnClosed onClosed = {}) const
    {
        if (!canOpen(from))
            return;
        push(from, make(session, args), std::move(onClosed));
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class Args> struct Holder : HolderBase {
        explicit Holder(Maker<Args> m) : maker(std::move(m)) {}
        Maker<Args> maker;
    };

    static bool canOpen(QWidget *from);
    static QWidget *placeholder(const QString &title);
    static void push(QWidget *from, QWidget *page, OnClosed onClosed);

    std::unordered_map<std::type_index, std::shared_ptr<const HolderBase>> m_makers;
};
