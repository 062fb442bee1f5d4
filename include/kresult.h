#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace Ky {

// The outcome of a fallible operation: a value (or plain success), or the cause of the failure
// in words that name the file or value concerned. Warnings travel beside either outcome for
// what went wrong without spoiling the result (a kind kept unchanged, a value corrected).
// The layer that talks to the operator shows the error once; nothing below it prompts.
template <typename T = void> class KResult
{
public:
    KResult(T value) : m_value(std::move(value)) {}

    static KResult failure(const QString& error)
    {
        KResult result;
        result.m_error = error.isEmpty() ? QStringLiteral("unknown error") : error;
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

    QString error() const { return m_error; }

    const QStringList& warnings() const { return m_warnings; }
    KResult& addWarning(const QString& warning)
    {
        m_warnings << warning;
        return *this;
    }
    KResult& addWarnings(const QStringList& warnings)
    {
        m_warnings << warnings;
        return *this;
    }

private:
    KResult() = default;

    std::optional<T> m_value;
    QString m_error;
    QStringList m_warnings;
};

template <> class KResult<void>
{
public:
    KResult() = default;

    static KResult failure(const QString& error)
    {
        KResult result;
        result.m_error = error.isEmpty() ? QStringLiteral("unknown error") : error;
        return result;
    }

    // The failure of another result, with its cause and warnings.
    template <typename U> static KResult from(const KResult<U>& other)
    {
        KResult result;
        if (!other.ok())
            result.m_error = other.error();
        result.m_warnings = other.warnings();
        return result;
    }

    bool ok() const { return m_error.isEmpty(); }
    explicit operator bool() const { return ok(); }

    QString error() const { return m_error; }

    const QStringList& warnings() const { return m_warnings; }
    KResult& addWarning(const QString& warning)
    {
        m_warnings << warning;
        return *this;
    }
    KResult& addWarnings(const QStringList& warnings)
    {
        m_warnings << warnings;
        return *this;
    }

private:
    QString m_error;
    QStringList m_warnings;
};

using KStatus = KResult<void>;

} // namespace Ky
