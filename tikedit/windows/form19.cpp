#include "form19.h"

#include "cancellable_work.h"
#include "data/database.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "signin/run_variables.h"
#include "sync/list_sync.h"
#include "sync/question_sync.h"
#include "sync/statistics_upload.h"
#include "sync/sync_servers.h"
#include "sync/user_sync.h"
#include "sync/website_reply.h"
#include "ui_form19.h"
#include "widgets/qt_interaction.h"

#include <QCloseEvent>
#include <QCompleter>

#include <optional>

Form19::Form19(
    const Settings &settings, const RunVariables &run, Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Form19>())
    , m_settings(settings)
{
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    // One pass at a time; the boxes stay as they were for the whole pass.
    m_work = std::make_unique<CancellableWork>(m_ui->cancelButton, m_ui->progressBar,
        QList<QWidget *> { m_ui->Command1, m_ui->Command2, m_ui->Command3, m_ui->Command4,
            m_ui->Command5, m_ui->Command6, m_ui->Command7, m_ui->Command8, m_ui->Command9,
            m_ui->Combo1, m_ui->Combo2, m_ui->Text1, m_ui->Check1, m_ui->previewBox });

    // A dialog's buttons take Enter by default: in an address box that would start a pass that
    // writes both servers. No button of this window is a default one.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    const QStringList addresses = syncServerAddresses(settings);
    for (QComboBox *box : { m_ui->Combo1, m_ui->Combo2 }) {
        box->addItems(addresses);
        // Inline completion would turn a typed "127.0.0.1,2" into a listed "127.0.0.1,25159"
        // unseen; the list under the box shows what it offers, and only a pick takes it.
        box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    }
    m_ui->Combo1->setCurrentText(run.ser1);
    m_ui->Combo2->setCurrentText(QString());

    connect(m_ui->Command1, &QPushButton::clicked, this, [this] {
        runPass(Sides::Both, [](Connection &left, Connection &right, const SyncControl &control) {
            return syncUsers(left, right, control);
        });
    });
    const auto listCommand = [this](QPushButton *button, const ListPass &list, bool toRight) {
        connect(button, &QPushButton::clicked, this, [this, list, toRight] {
            runPass(Sides::Both,
                [list, toRight](Connection &left, Connection &right, const SyncControl &control) {
                    return toRight ? syncList(left, right, list, control)
                                   : syncList(right, left, list, control);
                });
        });
    };
    listCommand(m_ui->Command2, bankListPass(true), true);
    listCommand(m_ui->Command3, bankListPass(false), false);
    listCommand(m_ui->Command7, purchaseListPass(true), true);
    listCommand(m_ui->Command6, purchaseListPass(false), false);
    connect(m_ui->Command4, &QPushButton::clicked, this, [this] {
        runQuestionPass(
            [](Connection &left, Connection &right, qint64 limit, const SyncControl &control) {
                return syncQuestions(left, right, true, limit, control);
            });
    });
    connect(m_ui->Command5, &QPushButton::clicked, this, [this] {
        runQuestionPass(
            [](Connection &left, Connection &right, qint64 limit, const SyncControl &control) {
                return syncQuestions(right, left, false, limit, control);
            });
    });
    connect(m_ui->Command8, &QPushButton::clicked, this, [this] {
        runQuestionPass(
            [](Connection &left, Connection &right, qint64 limit, const SyncControl &control) {
                return syncQuestionBanks(left, right, limit, control);
            });
    });
    connect(m_ui->Command9, &QPushButton::clicked, this, [this] {
        runPass(
            Sides::LeftOnly, [this](Connection &left, Connection &, const SyncControl &control) {
                return uploadStatistics(
                    left,
                    [this](const QString &pathAndQuery) {
                        return fetchReply(m_settings, pathAndQuery);
                    },
                    m_settings.keyidConstant, control);
            });
    });
}

Form19::~Form19() = default;

void Form19::reject()
{
    if (!m_work->askToStop())
        QDialog::reject();
}

void Form19::closeEvent(QCloseEvent *event)
{
    if (m_work->askToStop())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Form19::runQuestionPass(const std::function<PassOutcome(
        Connection &left, Connection &right, qint64 limit, const SyncControl &)> &pass)
{
    // The limit is checked before any server is opened, so a typo copies nothing.
    const std::optional<qint64> limit = duplicateLimit(m_ui->Text1->text());
    if (!limit) {
        m_interaction->inform(duplicateLimitMessage(m_ui->Text1->text()));
        return;
    }
    runPass(Sides::Both,
        [&pass, limit](Connection &left, Connection &right, const SyncControl &control) {
            return pass(left, right, *limit, control);
        });
}

void Form19::runPass(Sides sides, const Pass &pass)
{
    if (m_work->isRunning())
        return;
    Result<Connection> left
        = openSyncServer(m_settings, m_ui->Combo1->currentText(), QStringLiteral("左边"));
    if (!left) {
        m_interaction->inform(left.error().message);
        return;
    }
    std::optional<Result<Connection>> right;
    if (sides == Sides::Both) {
        right = openSyncServer(m_settings, m_ui->Combo2->currentText(), QStringLiteral("右边"));
        if (!*right) {
            m_interaction->inform(right->error().message);
            return;
        }
    }

    SyncControl control;
    control.dryRun = m_ui->previewBox->isChecked();
    control.progress = [this](const QString &caption, qint64 done, qint64 total) {
        m_interaction->caption(caption);
        m_work->showCount(done, total);
    };
    control.cancelRequested = [this] { return m_work->cancelRequested(); };
    control.waiting = [this](const QString &caption) {
        m_interaction->caption(caption);
        m_work->showCount(0, 0);
    };

    m_work->setRunning(true);
    const PassOutcome outcome = pass(*left, right ? right->value() : *left, control);
    // A cancelled or failed pass leaves the bar where it got to.
    m_work->finish(outcome.end == PassEnd::Finished || outcome.end == PassEnd::Stopped);

    m_interaction->caption(outcome.caption);
    // The statistics log replaces the box (empty when nothing was sent); previews of the other
    // passes are gathered line by line.
    QString report = outcome.report;
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (sides == Sides::LeftOnly)
        m_ui->Text2->setPlainText(report);
    else if (!report.isEmpty())
        m_ui->Text2->appendPlainText(report);
    if (!outcome.message.isEmpty())
        m_interaction->inform(outcome.message, QString(),
            outcome.warning ? Interaction::Icon::Warning : Interaction::Icon::Information);
}
