#include "windows/import_batches_window.h"

#include "data/database.h"
#include "data/settings.h"
#include "widgets/qt_interaction.h"
#include "windows/cancellable_work.h"
#include "windows/work_row.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("导入批次");

} // namespace

ImportBatchesWindow::ImportBatchesWindow(
    const Settings &settings, Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("ImportBatchesWindow"));
    setWindowTitle(kTitle);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);

    m_table = new QTableWidget(0, 6, this);
    m_table->setObjectName(QStringLiteral("batchTable"));
    m_table->setHorizontalHeaderLabels(
        { QStringLiteral("时间"), QStringLiteral("题库"), QStringLiteral("文件"),
            QStringLiteral("导入人"), QStringLiteral("服务器"), QStringLiteral("题数") });
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setMinimumSize(720, 260);

    const WorkRow work
        = makeWorkRow(this, QStringLiteral("撤销这批导入"), QStringLiteral("undoButton"));
    m_bar = work.bar;
    m_undo = work.command;
    m_cancel = work.cancel;
    QPushButton *close = work.close;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(work.layout);

    m_work = std::make_unique<CancellableWork>(
        m_cancel, m_bar, QList<QWidget *> { m_table, m_undo, close });
    connect(m_undo, &QPushButton::clicked, this, &ImportBatchesWindow::undoChosen);
    connect(close, &QPushButton::clicked, this, &ImportBatchesWindow::reject);
    reload();
}

ImportBatchesWindow::~ImportBatchesWindow() = default;

void ImportBatchesWindow::reject()
{
    if (!m_work->askToStop())
        QDialog::reject();
}

void ImportBatchesWindow::reload()
{
    m_table->setRowCount(0);
    m_batches.clear();
    Result<Connection> local = openLocal(m_settings);
    Result<QList<ImportBatch>> batches
        = local ? importBatches(*local) : Result<QList<ImportBatch>>(local.error());
    if (!batches) {
        m_interaction->inform(QStringLiteral("无法读出导入批次：%1").arg(batches.error().message),
            kTitle, Interaction::Icon::Warning);
        m_undo->setEnabled(false);
        return;
    }
    m_batches = *batches;
    m_table->setRowCount(int(m_batches.size()));
    for (int row = 0; row < m_batches.size(); ++row) {
        const ImportBatch &batch = m_batches[row];
        const QStringList cells = { batch.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            batch.bank, batch.file, batch.user,
            batch.server.isEmpty() ? QStringLiteral("（只有本地库）") : batch.server,
            QString::number(batch.questions) };
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_table->resizeColumnsToContents();
    if (!m_batches.isEmpty())
        m_table->selectRow(0);
    m_undo->setEnabled(!m_batches.isEmpty());
}

void ImportBatchesWindow::undoChosen()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_batches.size()) {
        m_interaction->inform(QStringLiteral("请先在表里选中要撤销的一批导入。"), kTitle);
        return;
    }
    const ImportBatch batch = m_batches[row];
    Result<Connection> local = openLocal(m_settings);
    if (!local) {
        m_interaction->inform(QStringLiteral("无法打开本地库：%1").arg(local.error().message),
            kTitle, Interaction::Icon::Warning);
        return;
    }
    // The batch is taken back on the server it went to, whatever the server box shows now.
    std::optional<Connection> server;
    if (!batch.server.isEmpty()) {
        Result<Connection> opened = openServer(m_settings, batch.server);
        if (!opened) {
            m_interaction->inform(QStringLiteral("无法连接这批导入所在的服务器【%1】：%2")
                                      .arg(batch.server, opened.error().message),
                kTitle, Interaction::Icon::Warning);
            return;
        }
        server.emplace(std::move(*opened));
    }
    Connection *serverConnection = server ? &*server : nullptr;
    const Result<UndoPlan> plan = planUndo(*local, serverConnection, batch.id);
    if (!plan) {
        m_interaction->inform(QStringLiteral("无法核对这批导入：%1").arg(plan.error().message),
            kTitle, Interaction::Icon::Warning);
        return;
    }
    if (!m_interaction->askYesNo(
            undoPreviewText(*plan) + QStringLiteral("\n\n要撤销这批导入吗？"), kTitle))
        return;
    m_work->setRunning(true);
    const UndoReport report = undoImportBatch(*local, serverConnection, *plan,
        [this](int done, int total) { return m_work->showCount(done, total); });
    m_work->finish(report.failure.isEmpty());
    m_interaction->inform(undoReportText(*plan, report), kTitle,
        report.failure.isEmpty() ? Interaction::Icon::Information : Interaction::Icon::Warning);
    reload();
}
