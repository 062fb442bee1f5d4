/*
 * Routes Qt messages through one handler that prefixes a timestamp, level and category and writes
 * them to a shared log file, buffering up to 500 lines until a log is opened. OpenLog opens or
 * reopens the file and flushes that buffer, LOGDEBUG writes raw printf text to it, and CloseLog
 * closes it. After logging, trace-category messages are printed raw on stdout and others go to the
 * previously installed handler or to stderr. g_logMutex guards the file pointer and the buffer for
 * all of these.
 */
#include "klog.h"

#include "ktrace.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex g_logMutex;
FILE* g_log = nullptr;
// Lines logged while no log is open, written when one opens.
std::vector<QByteArray> g_pending;
// While no log is open, lines beyond this count are dropped rather than queued.
constexpr size_t kMaxPending = 500;

// Handler that InstallLogHandler replaced; messages outside the trace category are forwarded to
// it.
QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed{false};

const char* LevelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "debug";
}

// Writes pending lines; the caller holds the lock and has an open log.
void FlushPending()
{
    for (const QByteArray& line : g_pending)
        std::fwrite(line.constData(), 1, size_t(line.size()), g_log);
    g_pending.clear();
    std::fflush(g_log);
}

void LogMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QString text = message;
    // Trailing newlines are removed so each entry in the file ends in exactly one newline.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const char* category = context.category ? context.category : "default";
    const QByteArray line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")).toUtf8() +
        LevelName(type) + ' ' + category + ": " + text.toUtf8() + '\n';
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        if (g_log) {
            std::fwrite(line.constData(), 1, size_t(line.size()), g_log);
            std::fflush(g_log);
        } else if (g_pending.size() < kMaxPending) {
            g_pending.push_back(line);
        }
    }

    // Trace text already carries its own [file::function::line] prefix, so it goes to stdout
    // unformatted and is not passed to the previous handler.
    if (std::strcmp(category, lcTrace().categoryName()) == 0) {
        const QByteArray out = message.toUtf8();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    } else if (g_previous) {
        g_previous(type, context, message);
    } else {
        const QByteArray out = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
    }
}

} // namespace

FILE* OpenLog(const char* path)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_log) {
        std::fclose(g_log);
        g_log = nullptr;
    }
    // A null path only closes the current log; pending lines stay buffered. "wt+" truncates an
    // existing file.
    if (path)
        g_log = std::fopen(path, "wt+");
    // FlushPending runs here while the lock it requires is held.
    if (g_log)
        FlushPending();
    return g_log;
}

void LOGDEBUG(const char* format, ...)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // LOGDEBUG output is never buffered: with no log open it is discarded.
    if (!g_log || !format)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fflush(g_log);
}

void CloseLog()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_log) {
        std::fclose(g_log);
        g_log = nullptr;
    }
}

namespace Ky {

void InstallLogHandler()
{
    // exchange lets only the first call install, so a second call cannot store LogMessage itself
    // in g_previous and make it forward to itself.
    if (g_installed.exchange(true))
        return;
    g_previous = qInstallMessageHandler(LogMessage);
}

bool LogHandlerInstalled()
{
    return g_installed.load();
}

} // namespace Ky
