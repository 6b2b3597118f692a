#include "admin_commands.h"
#include "cli/command_line_info.h"
#include "site_config.h"
#include "site_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const char kCommands[]
    = "命令:\n"
      "  serve                 启动网站（默认）\n"
      "  init-db               在服务器数据库建立数据表\n"
      "  add-user 用户名 密码  添加账号（密码存为 32 位摘要；密码写 - 则从标准输入读一行，\n"
      "                        不会出现在进程列表里）\n"
      "  digest 文本           显示文本的 32 位摘要\n"
      "  keyid                 显示当前的 keyid\n"
      "  list [notices|uploads] 显示收到的题库通知和统计数据";

int usage(const QString &message)
{
    printErr(message + QLatin1Char('\n') + QString::fromUtf8(kCommands));
    return 2;
}

// One line of standard input, without its line end.
QString readPasswordLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelvo-site"));
    QCoreApplication::setApplicationVersion(quelvoVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quelvo 参考网站\n") + QString::fromUtf8(kCommands));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
        QStringLiteral("设置文件（默认 quelvo-site.ini）"), QStringLiteral("FILE"));
    const QCommandLineOption templateOption(
        QStringLiteral("template"), QStringLiteral("服务器数据库的连接模板"), QStringLiteral("T"));
    const QCommandLineOption addressOption(
        QStringLiteral("address"), QStringLiteral("服务器地址 host,port"), QStringLiteral("A"));
    const QCommandLineOption uidOption(
        QStringLiteral("uid"), QStringLiteral("服务器登录名"), QStringLiteral("U"));
    // A password on the command line shows in every process list; only its message remains.
    QCommandLineOption pwdOption(QStringLiteral("pwd"), QString(), QStringLiteral("P"));
    pwdOption.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("监听端口（0 = 任一空闲端口）"), QStringLiteral("N"));
    parser.addOptions(
        { configOption, templateOption, addressOption, uidOption, pwdOption, portOption });
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("见上"));
    parser.process(app);

    SiteConfig config = loadSiteConfig(
        parser.isSet(configOption) ? parser.value(configOption) : defaultSiteConfigPath());
    for (const QString &problem : config.problems)
        printErr(problem);
    if (parser.isSet(templateOption))
        config.databaseTemplate = parser.value(templateOption);
    if (parser.isSet(addressOption))
        config.databaseAddress = parser.value(addressOption);
    if (parser.isSet(uidOption))
        config.databaseUid = parser.value(uidOption);
    if (parser.isSet(pwdOption))
        return usage(
            QStringLiteral("--pwd 不再使用（命令行上的密码会出现在进程列表里）：请把服务器密码"
                           "写在设置文件的 [database] pwd，或放在环境变量 %1。")
                .arg(QLatin1String(kDatabasePwdVariable)));
    if (parser.isSet(portOption)) {
        bool ok = false;
        config.port = parser.value(portOption).toInt(&ok);
        if (!ok || config.port < 0 || config.port > 65535)
            return usage(QStringLiteral("端口【%1】无效。").arg(parser.value(portOption)));
    }

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0, QStringLiteral("serve"));
    const qsizetype extra = args.size() - 1;
    if (command == QLatin1String("serve") && extra <= 0)
        return runServe(config);
    if (command == QLatin1String("init-db") && extra == 0)
        return runInitDb(config);
    if (command == QLatin1String("add-user") && extra == 2)
        return runAddUser(
            config, args.at(1), args.at(2) == QLatin1String("-") ? readPasswordLine() : args.at(2));
    if (command == QLatin1String("digest") && extra == 1)
        return runDigest(args.at(1));
    if (command == QLatin1String("keyid") && extra == 0)
        return runKeyid(config);
    if (command == QLatin1String("list") && extra <= 1)
        return runList(config, args.value(1));
    return usage(QStringLiteral("无法识别的命令或参数个数不对：") + args.join(QLatin1Char(' ')));
}
