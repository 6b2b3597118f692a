#include "import_window.h"

#include "authoring/add_question_opening.h"
#include "authoring/sequence_number.h"
#include "authoring/server_link.h"
#include "cancellable_work.h"
#include "data/database.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "files/atomic_write.h"
#include "importing/import_preview.h"
#include "importing/paper_checks.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "interaction/interaction.h"
#include "signin/run_variables.h"
#include "ui_import_window.h"
#include "widgets/qt_interaction.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace {

const QColor kWarnedRow(255, 236, 200);
const QColor kImportedRow(220, 220, 220);

QString bankText(const QString &bank)
{
    return QStringLiteral("导入到题库：【%1】").arg(bank);
}

} // namespace

ImportWindow::ImportWindow(const Settings &settings, const RunVariables &run,
    const ImportStart &start, ServerLink *serverLink, Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ImportWindow>())
    , m_settings(settings)
    , m_run(run)
    , m_start(start)
    , m_serverLink(serverLink)
{
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    // One import at a time; the table stays as it was while the batches go.
    m_work = std::make_unique<CancellableWork>(m_ui->cancelButton, m_ui->progressBar,
        QList<QWidget *> { m_ui->fileButton, m_ui->readPasteButton, m_ui->importButton,
            m_ui->saveReportButton, m_ui->questionTable, m_ui->typeBox, m_ui->pasteBox });
    m_ui->bankLabel->setText(bankText(start.bank));
    if (start.ticked != QuestionType::None && isNumericText(start.id2))
        m_lastNumbers.insert(
            questionTypeText(start.ticked), int(std::floor(start.id2.trimmed().toDouble())));

    QTableWidget *table = m_ui->questionTable;
    table->setColumnCount(kPreviewColumnCount);
    QStringList headers;
    for (int column = 0; column < kPreviewColumnCount; ++column)
        headers << previewHeader(PreviewColumn(column));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setDefaultSectionSize(70);
    const std::pair<PreviewColumn, int> widths[]
        = { { PreviewColumn::Tick, 40 }, { PreviewColumn::Number, 40 }, { PreviewColumn::Type, 58 },
              { PreviewColumn::Question, 200 }, { PreviewColumn::Answer, 44 },
              { PreviewColumn::Explanation, 100 }, { PreviewColumn::Pictures, 40 } };
    for (const auto &[column, width] : widths)
        table->setColumnWidth(int(column), width);
    table->horizontalHeader()->setStretchLastSection(true);
    m_ui->splitter->setStretchFactor(0, 4);
    m_ui->splitter->setStretchFactor(1, 1);

    connect(m_ui->fileButton, &QPushButton::clicked, this, &ImportWindow::chooseFile);
    connect(m_ui->readPasteButton, &QPushButton::clicked, this, &ImportWindow::readPasted);
    connect(table, &QTableWidget::cellChanged, this, &ImportWindow::onCellChanged);
    connect(table, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_ui->sourceBox->setPlainText(row >= 0 && row < m_questions.size()
                ? QString(m_questions[row].source)
                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                : QString());
    });
    connect(m_ui->importButton, &QPushButton::clicked, this, &ImportWindow::importTicked);
    connect(m_ui->saveReportButton, &QPushButton::clicked, this, &ImportWindow::saveReport);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::reject()
{
    if (!m_work->askToStop())
        QDialog::reject();
}

void ImportWindow::closeEvent(QCloseEvent *event)
{
    if (m_work->askToStop())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ImportWindow::chooseFile()
{
    const std::optional<QString> path = m_interaction->pickFile(Interaction::FileMode::Open,
        QStringLiteral("试卷 (*.docx *.txt);;Word 文档 (*.docx);;文本文件 (*.txt);;所有文件 (*)"),
        QStringLiteral("选择试卷文件"));
    if (!path)
        return;
    const Result<PaperDocument> document = loadPaperDocument(*path, m_settings.ansiCodePage);
    if (!document) {
        m_interaction->inform(document.error().message, QString(), Interaction::Icon::Warning);
        return;
    }
    m_ui->fileLabel->setText(QDir::toNativeSeparators(*path));
    showDocument(*document, QDir::toNativeSeparators(*path));
}

void ImportWindow::readPasted()
{
    const QString text = m_ui->pasteBox->toPlainText();
    if (text.trimmed().isEmpty()) {
        m_interaction->inform(
            QStringLiteral("粘贴框是空的：请先把试卷文字粘贴进去，或者点【选择试卷文件…】。"));
        return;
    }
    m_ui->fileLabel->setText(QStringLiteral("粘贴的文字"));
    showDocument(textDocument(text), QStringLiteral("粘贴的文字"));
}

void ImportWindow::showDocument(const PaperDocument &document, const QString &from)
{
    ReadOptions options;
    if (m_ui->typeBox->currentIndex() > 0)
        options.type
            = questionTypeFromText(m_ui->typeBox->currentText()).value_or(QuestionType::None);
    m_questions = readPaper(document, options);
    m_states = QStringList(m_questions.size(), QString());
    m_report.clear();
    m_ui->reportBox->clear();
    m_ui->saveReportButton->setEnabled(false);
    if (m_questions.isEmpty()) {
        fillTable();
        m_interaction->inform(QStringLiteral("在【%1】里没有找到题目。题目要以题号开头（如“1."
                                             "”“1、”“（1）”“第1题”），每道题一行或几行。")
                                  .arg(from));
        return;
    }
    checkServer();
    fillTable();
    m_ui->questionTable->setCurrentCell(0, int(PreviewColumn::Question));
}

void ImportWindow::checkServer()
{
    m_serverCheck.clear();
    const auto report = [this](const QString &where, const Error &error) {
        m_serverCheck = QStringLiteral("没能向【%1】查重（错误码:%2，%3），导入时还会再查。")
                            .arg(where)
                            .arg(error.number)
                            .arg(error.message);
    };
    if (m_run.localOnly) {
        Result<Connection> local = openLocal(m_settings);
        if (!local) {
            report(QStringLiteral("本地库"), local.error());
            return;
        }
        if (const Result<void> marked = markOnServer(*local, m_questions); !marked)
            report(QStringLiteral("本地库"), marked.error());
        return;
    }
    const QString address = chooseServer(m_start.serverBox, m_run.servers);
    std::optional<Connection> own;
    Connection *server = nullptr;
    if (m_serverLink) {
        Result<ServerLink::Use> use = m_serverLink->open(m_settings, address);
        if (!use) {
            report(QStringLiteral("服务器"), use.error());
            return;
        }
        server = use->connection;
    } else {
        Result<Connection> opened = openServer(m_settings, address);
        if (!opened) {
            report(QStringLiteral("服务器"), opened.error());
            return;
        }
        own.emplace(std::move(opened).value());
        server = &*own;
    }
    if (const Result<void> marked = markOnServer(*server, m_questions); !marked) {
        if (m_serverLink)
            m_serverLink->drop();
        report(QStringLiteral("服务器"), marked.error());
    }
}

void ImportWindow::fillTable()
{
    m_filling = true;
    m_ui->questionTable->setRowCount(int(m_questions.size()));
    for (int row = 0; row < m_questions.size(); ++row) {
        for (int column = 0; column < kPreviewColumnCount; ++column) {
            auto *item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (column == int(PreviewColumn::Tick)) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(
                    tickedByDefault(m_questions[row]) ? Qt::Checked : Qt::Unchecked);
            } else if (isEditableColumn(PreviewColumn(column))) {
                flags |= Qt::ItemIsEditable;
            }
            item->setFlags(flags);
            m_ui->questionTable->setItem(row, column, item);
        }
        fillRow(row);
    }
    m_filling = false;
    // Like the add-question window, E and F show only when a question has them.
    for (const PreviewColumn column : { PreviewColumn::OptionE, PreviewColumn::OptionF }) {
        const int index = int(column) - int(PreviewColumn::OptionA);
        const bool used = std::any_of(m_questions.cbegin(), m_questions.cend(),
            [index](const PaperQuestion &question) { return !question.options[index].isEmpty(); });
        m_ui->questionTable->setColumnHidden(int(column), !used);
    }

    showSummary();
}

void ImportWindow::showSummary()
{
    int warned = 0;
    int ticked = 0;
    for (int row = 0; row < m_questions.size(); ++row) {
        warned += !m_questions[row].warnings.isEmpty();
        ticked += m_ui->questionTable->item(row, 0)->checkState() == Qt::Checked;
    }
    QString summary = QStringLiteral("共 %1 道题，%2 道有警告（浅黄色），勾选了 %3 "
                                     "道。双击格子可以改正；选中一行，右边显示它的原文。")
                          .arg(m_questions.size())
                          .arg(warned)
                          .arg(ticked);
    if (!m_serverCheck.isEmpty())
        summary += QLatin1Char('\n') + m_serverCheck;
    m_ui->summaryLabel->setText(summary);
}

void ImportWindow::fillRow(int row)
{
    const bool filling = m_filling;
    m_filling = true;
    const PaperQuestion &question = m_questions[row];
    const QColor background = !m_states[row].isEmpty() ? kImportedRow
        : question.warnings.isEmpty()                  ? QColor(Qt::white)
                                                       : kWarnedRow;
    for (int column = 0; column < kPreviewColumnCount; ++column) {
        QTableWidgetItem *item = m_ui->questionTable->item(row, column);
        QString text = previewCell(question, PreviewColumn(column));
        if (column == int(PreviewColumn::Warnings) && !m_states[row].isEmpty())
            text = m_states[row] + (text.isEmpty() ? QString() : QStringLiteral("；") + text);
        item->setText(text);
        item->setToolTip(text);
        item->setBackground(background);
    }
    m_filling = filling;
}

void ImportWindow::onCellChanged(int row, int column)
{
    if (m_filling || row < 0 || row >= m_questions.size())
        return;
    if (column == int(PreviewColumn::Tick)) {
        showSummary();
        return;
    }
    QTableWidgetItem *item = m_ui->questionTable->item(row, column);
    if (!setPreviewCell(m_questions[row], PreviewColumn(column), item->text())) {
        m_interaction->inform(column == int(PreviewColumn::Type)
                ? QStringLiteral("题型只能是：单选题、多选题、判断题、填空题、应用题。")
                : QStringLiteral("答案要写选项字母（如 B 或 ABD）；判断题写 A（正确）或 "
                                 "B（错误）；填空题和应用题的答案写在选项A里，答案格写“任意”。"));
    }
    markDuplicates(m_questions);
    for (int other = 0; other < m_questions.size(); ++other)
        fillRow(other);
    showSummary();
}

void ImportWindow::importTicked()
{
    const QString bank = m_start.bank.trimmed();
    if (bank.isEmpty() || bank == kBankBoxPrompt || bank == kShortBankBoxPrompt) {
        m_interaction->inform(QStringLiteral("【错误】题库不能为空"));
        return;
    }
    QList<ImportItem> items;
    int ticked = 0;
    for (int row = 0; row < m_questions.size(); ++row) {
        const bool tick = m_ui->questionTable->item(row, 0)->checkState() == Qt::Checked;
        items << ImportItem { m_questions[row], tick };
        ticked += tick;
    }
    if (ticked == 0) {
        m_interaction->inform(QStringLiteral("没有勾选题目：请在【导入】一栏勾选要导入的题目。"));
        return;
    }

    ImportRequest request;
    request.bank = m_start.bank;
    request.adder = m_start.adder;
    request.lastNumbers = m_lastNumbers;
    const ImportContext context { m_settings, m_run, chooseServer(m_start.serverBox, m_run.servers),
        m_serverLink, [this](int done, int total) {
            m_interaction->caption(QStringLiteral("批量导入......%1/%2").arg(done).arg(total));
            return m_work->showCount(done, total);
        } };
    m_work->setRunning(true);
    const ImportReport report = importQuestions(items, request, context);
    m_work->setRunning(false);

    m_lastNumbers = report.lastNumbers;
    for (const ImportLine &line : report.lines) {
        if (line.fate != ImportFate::Imported)
            continue;
        ++m_imported;
        m_states[line.row] = QStringLiteral("已导入，序号 %1").arg(line.id2);
        m_ui->questionTable->item(line.row, 0)->setCheckState(Qt::Unchecked);
        fillRow(line.row);
    }
    m_report = importReportText(items, report);
    m_ui->reportBox->setPlainText(
        QString(m_report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_ui->saveReportButton->setEnabled(true);
    const QString summary = m_report.section(QStringLiteral("\r\n"), 0, 0);
    m_interaction->caption(QStringLiteral("批量导入"));
    m_interaction->inform(
        report.failure.isEmpty() ? summary : summary + QLatin1Char('\n') + report.failure,
        QString(),
        report.failure.isEmpty() ? Interaction::Icon::Information : Interaction::Icon::Warning);
}

void ImportWindow::saveReport()
{
    const std::optional<QString> path
        = m_interaction->pickFile(Interaction::FileMode::Save, QStringLiteral("文本文件 (*.txt)"),
            QStringLiteral("保存导入报告"), QStringLiteral("导入报告.txt"));
    if (!path)
        return;
    // UTF-8 with a byte-order mark: Notepad opens it, and no question text turns into "?".
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    QString error;
    if (!writeFileAtomically(*path, encoder.encode(m_report), &error))
        m_interaction->inform(QStringLiteral("【错误】报告没有保存：%1").arg(error), QString(),
            Interaction::Icon::Warning);
}

std::optional<QString> openImportWindow(QWidget *form11, const Settings &settings,
    const RunVariables &run, const ImportStart &start, ServerLink *serverLink,
    Interaction *interaction)
{
    ImportWindow window(settings, run, start, serverLink, interaction, form11);
    window.exec();
    if (start.ticked == QuestionType::None || window.importedCount() == 0)
        return std::nullopt;
    const auto last = window.lastNumbers().constFind(questionTypeText(start.ticked));
    if (last == window.lastNumbers().constEnd()
        || (isNumericText(start.id2) && std::floor(start.id2.trimmed().toDouble()) == *last))
        return std::nullopt;
    return QString::number(*last);
}
