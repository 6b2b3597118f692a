#include "command_line_info.h"

#include <QTextStream>

#include <cstdio>

// QUELVO_VERSION comes from the CMake project's VERSION (cmake/QuelvoInstall.cmake).
QString quelvoVersion()
{
    return QStringLiteral(QUELVO_VERSION);
}

std::optional<QString> commandLineInfo(const QStringList &arguments, const ProgramUsage &usage)
{
    const QString first = arguments.value(1);
    const QString versionLine = usage.program + u' ' + quelvoVersion() + u'\n';
    if (first == u"--version" || first == u"-v")
        return versionLine;
    if (first == u"--help" || first == u"-h")
        return usage.text
            + QStringLiteral("  -h, --help       显示本说明\n"
                             "  -v, --version    显示版本号\n\n")
            + versionLine;
    return std::nullopt;
}

std::optional<int> answerCommandLineInfo(int argc, char *argv[], const ProgramUsage &usage)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<QString> answer = commandLineInfo(arguments, usage);
    if (!answer)
        return std::nullopt;
    QTextStream out(stdout);
    out << *answer;
    out.flush();
    return 0;
}
