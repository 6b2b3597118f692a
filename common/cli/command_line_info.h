#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The version of the tools, as the build's CMake project declares it (one number for all
// three programs, which are built and shipped together).
QString quelvoVersion();

// What `--help` tells about one program: its name, and its own usage and options text, to
// which the lines for --help and --version are added.
struct ProgramUsage
{
    QString program;
    QString text;
};

// The answer to a first argument of --version (-v) or --help (-h): "draw 1.0.0", or the
// program's usage with the version line. Empty for any other first argument, which the
// program handles itself, so `tikedit parse --help` stays the parse command's own help.
// arguments are the whole command line, the program's path first.
std::optional<QString> commandLineInfo(const QStringList &arguments, const ProgramUsage &usage);

// Prints the answer of commandLineInfo for argv to standard output and gives the exit status
// to end with. Called first in main(): it needs no QApplication, so it works without a display.
std::optional<int> answerCommandLineInfo(int argc, char *argv[], const ProgramUsage &usage);
