#pragma once

// Runs build/bin/kestrova-cli as a child process for the command-line tests.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace CliRun {

struct Result
{
    int code = -1; // -1: did not start, crashed or hung
    QByteArray out;
    QByteArray err;
};

struct Options
{
    QByteArray input;
    QStringList environment; // "NAME=value" entries added to the test's own environment
    QString workingDirectory;
};

inline Result Cli(const QStringList& args, const Options& options)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : options.environment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0),
                           entry.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(environment);
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    // The tool is found through the test's own environment, whatever the child is given.
    const QString bin = qEnvironmentVariable("KESTROVA_BIN_DIR");
    p.start(QDir(bin).filePath(QStringLiteral("kestrova-cli")), args);
    Result r;
    if (!p.waitForStarted(10000))
        return r;
    if (!options.input.isEmpty())
        p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline Result Cli(const QStringList& args, const QByteArray& input = QByteArray())
{
    Options options;
    options.input = input;
    return Cli(args, options);
}

} // namespace CliRun
