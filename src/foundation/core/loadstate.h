#pragma once

#include <QString>

// Where a load a screen waits for stands: asked and not answered yet, there,
// or failed with the user's text of why. A screen shows nothing it does not
// have as if it were empty.
class LoadState
{
public:
    enum class Kind { Loading, Loaded, Failed };

    static LoadState loading() { return LoadState(Kind::Loading, QString()); }
    static LoadState loaded() { return LoadState(Kind::Loaded, QString()); }
    static LoadState failed(const QString &why) { return LoadState(Kind::Failed, why); }

    Kind kind() const { return m_kind; }
    bool isLoading() const { return m_kind == Kind::Loading; }
    bool isLoaded() const { return m_kind == Kind::Loaded; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    // Why it failed; "" otherwise.
    const QString &error() const { return m_error; }

    // "Réessayer": a failed load is loading again (true, ask for it once
    // more); any other is left as it is, so a load on its way is never asked
    // for twice.
    bool askAgain()
    {
        if (!isFailed())
            return false;
        *this = loading();
        return true;
    }

    // Whether a save may go over the record this load reads: only once it is
    // there. When it failed, say hears why; while it loads nothing is said.
    template <class Say> bool allowsSave(Say say) const
    {
        if (isFailed())
            say(m_error);
        return isLoaded();
    }

    bool operator==(const LoadState &other) const = default;

private:
    LoadState(Kind kind, const QString &error) : m_kind(kind), m_error(error) {}

    Kind m_kind;
    QString m_error;
};
