#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace Ky {

// What every outcome carries beside its value: the cause of a failure, and warnings for what
// went wrong without spoiling the result (a kind kept unchanged, a value corrected).
class KOutcome
{
public:
    QString error() const { return m_error; }

    const QStringList& warnings() const { return m_warnings; }
    void addWarning(const QString& warning) { m_warnings << warning; }
    void addWarnings(const QStringList& warnings) { m_warnings << warnings; }

protected:
    void setError(const QString& error)
    {
        m_error = error.isEmpty() ? QStringLiteral("unknown error") : error;
    }

    QString m_error;
    QStringList m_warnings;
};

// The outcome of a fallible operation: a value (or plain success), or the cause of the failure
// in words that name the file or value concerned. The layer that talks to the operator shows
// the error once; nothing below it prompts.
template <typename T = void> class KResult : public KOutcome
{
public:
    KResult(T value) : m_value(std::move(value)) {}

    static KResult failure(const QString& error)
    {
        KResult result;
        result.setError(error);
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

private:
    KResult() = default;

    std::optional<T> m_value;
};

template <> class KResult<void> : public KOutcome
{
public:
    KResult() = default;

    static KResult failure(const QString& error)
    {
        KResult result;
        result.setError(error);
        return result;
    }

    // Another result's failure (if any) and warnings, without its value.
    static KResult from(const KOutcome& other)
    {
        KResult result;
        result.m_error = other.error();
        result.m_warnings = other.warnings();
        return result;
    }

    bool ok() const { return m_error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

using KStatus = KResult<void>;

} // namespace Ky
