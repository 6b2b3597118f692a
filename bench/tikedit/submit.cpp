// Submits 200 questions to PostgreSQL through latency-proxy (10 ms each way, a 20 ms round
// trip) and prints the server round trips per question (the proxy's count of client chunks,
// the one connection of the run included), the time per question, and the time of the bare
// insert statement alone on the same link, which is the limit a submit can reach.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "authoring/submit.h"
#include "authoring/add_question_opening.h"
#include "authoring/server_link.h"
#include "data/database.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/settings.h"
#include "interaction/interaction.h"
#include "signin/run_variables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <optional>

namespace {

constexpr int kQuestions = 200;
constexpr int kDelayMs = 10;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

QString pgTemplate(const QString &database)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};"
                          "PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
        .arg(database);
}

Result<Connection> openPg(const QString &database, const QString &address)
{
    return Connection::open(fillTemplate(
        pgTemplate(database), { {}, address, env("QUELVO_PG_USER"), env("QUELVO_PG_PASSWORD") }));
}

// Answers every dialog without a person: the benchmark only submits valid questions.
class Unattended final : public Interaction
{
public:
    void inform(const QString &, const QString &, Icon) override { }
    bool confirm(const QString &, const QString &, Icon) override { return true; }
    bool askYesNo(const QString &text, const QString &) override
    {
        QTextStream(stderr) << "unexpected question: " << text << Qt::endl;
        return true;
    }
    Answer askYesNoCancel(const QString &, const QString &, Icon) override
    {
        return Answer::Cancel;
    }
    void caption(const QString &) override { }
    void beep() override { }
    std::optional<QString> pickFile(
        FileMode, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> pickColour(const QColor &) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont &) override { return std::nullopt; }
    bool openUrl(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

// A website that answers every request at once.
class QuickWebsite
{
public:
    QuickWebsite()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// latency-proxy between the benchmark and PostgreSQL; stop() returns its chunk count.
class Proxy
{
public:
    bool start(const QString &script, int targetPort)
    {
        m_port = freePort();
        m_process.start(QStringLiteral("python3"),
            { script, QString::number(m_port), QStringLiteral("127.0.0.1"),
                QString::number(targetPort), QString::number(kDelayMs) });
        if (!m_process.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    int stop()
    {
#ifdef Q_OS_UNIX
        // The proxy prints its count when interrupted.
        ::kill(pid_t(m_process.processId()), SIGINT);
#else
        m_process.terminate();
#endif
        m_process.waitForFinished(10000);
        const QString text = QString::fromUtf8(m_process.readAllStandardOutput());
        return text.section(QLatin1Char(':'), -1).trimmed().toInt();
    }

private:
    QProcess m_process;
    int m_port = 0;
};

QuestionDraft question(int number, const QString &address)
{
    QuestionDraft draft;
    draft.bank = QStringLiteral("基准题库");
    draft.serverBox = address;
    draft.type = TickedType::Single;
    draft.id2 = QString::number(number);
    draft.adder = QStringLiteral("基准");
    draft.boxes.timu
        = QStringLiteral("第%1题：下列关于电路的说法，哪一项是正确的？（ ）").arg(number);
    draft.boxes.answer = QStringLiteral("D");
    draft.boxes.options = { QStringLiteral("电阻两端的电压与通过它的电流成正比"),
        QStringLiteral("并联电路中各支路电压相等"), QStringLiteral("串联电路中电流处处相等"),
        QStringLiteral("以上说法都正确"), QString(), QString() };
    draft.boxes.nandu = QStringLiteral("普通");
    draft.boxes.why0 = QStringLiteral("欧姆定律");
    return draft;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (env("QUELVO_PG_HOST").isEmpty() || env("QUELVO_PG_PORT").isEmpty()) {
        QTextStream(stderr) << "set the QUELVO_PG_* variables: eval \"$(bash scripts/pg-start)\""
                            << Qt::endl;
        return 2;
    }
    QString proxyScript = env("LATENCY_PROXY");
    if (proxyScript.isEmpty())
        proxyScript = QStringLiteral(QUELVO_SOURCE_DIR "/../shared/tools/latency-proxy");
    if (!QFileInfo::exists(proxyScript)) {
        QTextStream(stderr) << "latency-proxy not found: " << proxyScript << Qt::endl;
        return 2;
    }
    const QString pgAddress = env("QUELVO_PG_HOST") + QLatin1Char(',') + env("QUELVO_PG_PORT");
    const int pgPort = env("QUELVO_PG_PORT").toInt();

    Result<Connection> admin = openPg(QStringLiteral("postgres"), pgAddress);
    if (!admin) {
        QTextStream(stderr) << admin.error().message << Qt::endl;
        return 1;
    }
    const QString database
        = QStringLiteral("quelvo_bench_%1")
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!execute(*admin,
            QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                .arg(database))) {
        QTextStream(stderr) << "CREATE DATABASE failed" << Qt::endl;
        return 1;
    }
    int status = 1;
    {
        Result<Connection> direct = openPg(database, pgAddress);
        if (!direct || !applySchema(*direct)) {
            QTextStream(stderr) << "schema failed" << Qt::endl;
        } else {
            QTemporaryDir home;
            QuickWebsite website;
            Settings settings = loadSettings(home.path());
            settings.serverTemplate = pgTemplate(database);
            settings.serverLogin = env("QUELVO_PG_USER");
            settings.serverPassword = env("QUELVO_PG_PASSWORD");
            settings.websiteUrl = website.url();
            RunVariables run = initialRunVariables(settings);
            run.username = QStringLiteral("基准");
            AddQuestionVariables variables;
            Unattended interaction;

            Proxy submitLink;
            if (!submitLink.start(proxyScript, pgPort)) {
                QTextStream(stderr) << "latency-proxy did not start" << Qt::endl;
                return 1;
            }
            int stored = 0;
            qint64 submitNs = 0;
            {
                ServerLink link;
                const SubmitContext context { settings, &link, {}, {}, {} };
                QElapsedTimer clock;
                clock.start();
                for (int i = 0; i < kQuestions; ++i) {
                    QuestionDraft draft = question(i, submitLink.address());
                    if (submitQuestion(draft, variables, run, context, interaction).end
                        == SubmitEnd::Stored)
                        ++stored;
                }
                submitNs = clock.nsecsElapsed();
            }
            const int submitChunks = submitLink.stop();

            Proxy bareLink;
            bareLink.start(proxyScript, pgPort);
            qint64 bareNs = 0;
            int bareDone = 0;
            {
                Result<Connection> server = openPg(database, bareLink.address());
                if (server) {
                    QElapsedTimer clock;
                    for (int i = 0; i < kQuestions; ++i) {
                        QuestionDraft draft = question(kQuestions + i, QString());
                        QList<Field> fields = {
                            { QStringLiteral("mantype"), draft.bank },
                            { QStringLiteral("QUESTION"), draft.boxes.timu },
                            { QStringLiteral("answer"), draft.boxes.answer },
                            { QStringLiteral("Qtype"), QStringLiteral("单选题") },
                            { QStringLiteral("nandu"), draft.boxes.nandu },
                            { QStringLiteral("why0"), draft.boxes.why0 },
                            { QStringLiteral("SA"), draft.boxes.options[0] },
                            { QStringLiteral("SB"), draft.boxes.options[1] },
                            { QStringLiteral("SC"), draft.boxes.options[2] },
                            { QStringLiteral("SD"), draft.boxes.options[3] },
                            { QStringLiteral("SE"), QStringLiteral("") },
                            { QStringLiteral("SF"), QStringLiteral("") },
                            { QStringLiteral("adder"), draft.adder },
                            { QStringLiteral("id2"), i },
                        };
                        QStringList columns;
                        QStringList marks;
                        QVariantList binds;
                        for (const Field &field : fields) {
                            columns << field.column;
                            marks << QStringLiteral("?");
                            binds << field.value;
                        }
                        const QString sql = QStringLiteral("INSERT INTO timu (%1) VALUES (%2)")
                                                .arg(columns.join(QStringLiteral(", ")),
                                                    marks.join(QStringLiteral(", ")));
                        clock.start();
                        if (execute(*server, sql, binds))
                            ++bareDone;
                        bareNs += clock.nsecsElapsed();
                    }
                }
            }
            const int bareChunks = bareLink.stop();

            out() << "questions: " << kQuestions << " (" << stored << " stored), round trip "
                  << 2 * kDelayMs << " ms" << Qt::endl;
            out() << "proxy chunks, 200 submits on one kept connection (its opening included): "
                  << submitChunks << Qt::endl;
            out() << "proxy chunks, 200 bare inserts on one connection (its opening included): "
                  << bareChunks << " (" << bareDone << " done)" << Qt::endl;
            out() << "round trips per question: "
                  << QString::number(double(submitChunks) / kQuestions, 'f', 2) << Qt::endl;
            out() << "ms per question: " << QString::number(submitNs / 1e6 / kQuestions, 'f', 1)
                  << Qt::endl;
            out() << "ms per bare insert: " << QString::number(bareNs / 1e6 / kQuestions, 'f', 1)
                  << Qt::endl;
            status = stored == kQuestions && bareDone == kQuestions ? 0 : 1;
        }
    }
    (void)execute(*admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    return status;
}
