// Submits 200 questions to PostgreSQL through latency-proxy (10 ms each way, a 20 ms round
// trip) and prints the server round trips per question (the proxy's count of client chunks,
// the one connection of the run included), the time per question, and the time of the bare
// insert statement alone on the same link, which is the limit a submit can reach.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "authoring/submit.h"
#include "authoring/add_question_opening.h"
#include "data/query.h"
#include "data/server_session.h"
#include "data/settings.h"
#include "latency_link.h"
#include "signin/run_variables.h"
#include "unattended.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

using namespace latency_link;

constexpr int kQuestions = 200;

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

QuestionDraft question(int number, const QString &address)
{
    QuestionDraft draft;
    draft.bank = QStringLiteral("基准题库");
    draft.serverBox = address;
    draft.type = QuestionType::Single;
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
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;
    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench"));
    const QString database = databases.create();
    if (database.isEmpty())
        return 1;

    QTemporaryDir home;
    QuickWebsite website;
    Settings settings = loadSettings(home.path());
    useServerDatabase(settings, database);
    settings.websiteUrl = website.url();
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("基准");
    AddQuestionVariables variables;
    Unattended interaction(Interaction::Answer::Cancel, true);

    int stored = 0;
    const Measured submits = overTheLink(*setup, [&](const QString &address) {
        ServerSession session;
        const SubmitContext context { settings, &session, {}, {}, {} };
        for (int i = 0; i < kQuestions; ++i) {
            QuestionDraft draft = question(i, address);
            if (submitQuestion(draft, variables, run, context, interaction).end
                == SubmitEnd::Stored)
                ++stored;
        }
        return true;
    });
    if (!submits.ok)
        return 1;

    // Only the statements are timed here: the opening is in the round trips alone.
    qint64 bareNs = 0;
    int bareDone = 0;
    const Measured bare = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        if (!server)
            return false;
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
            const QString sql
                = QStringLiteral("INSERT INTO timu (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            clock.start();
            if (execute(*server, sql, binds))
                ++bareDone;
            bareNs += clock.nsecsElapsed();
        }
        return true;
    });

    out() << "questions: " << kQuestions << " (" << stored << " stored), round trip "
          << 2 * kDelayMs << " ms" << Qt::endl;
    out() << "proxy chunks, 200 submits on one kept connection (its opening included): "
          << submits.roundTrips << Qt::endl;
    out() << "proxy chunks, 200 bare inserts on one connection (its opening included): "
          << bare.roundTrips << " (" << bareDone << " done)" << Qt::endl;
    out() << "round trips per question: "
          << QString::number(double(submits.roundTrips) / kQuestions, 'f', 2) << Qt::endl;
    out() << "ms per question: " << QString::number(submits.seconds * 1e3 / kQuestions, 'f', 1)
          << Qt::endl;
    out() << "ms per bare insert: " << QString::number(bareNs / 1e6 / kQuestions, 'f', 1)
          << Qt::endl;
    return stored == kQuestions && bareDone == kQuestions ? 0 : 1;
}
