#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// What a command line printed and returned, run in the test's own process:
//
//     const CommandRun result = runCommand(runExportCommand, { "--help" });
//     QCOMPARE(result.status, 0);
struct CommandRun
{
    int status = 0;
    QString out;
    QString err;
};

template <typename Command> CommandRun runCommand(Command command, const QStringList &arguments)
{
    CommandRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = command(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}
