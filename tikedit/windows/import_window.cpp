#include "import_window.h"

#include "authoring/add_question_opening.h"
#include "authoring/picture_slots.h"
#include "authoring/sequence_number.h"
#include "banks/bank_creation.h"
#include "cancellable_work.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "files/atomic_write.h"
#include "import_batches_window.h"
#include "importing/import_preview.h"
#include "importing/near_duplicate_marks.h"
#include "importing/paper_checks.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "importing/server_check.h"
#include "interaction/interaction.h"
#include "signin/run_variables.h"
#include "ui_import_window.h"
#include "widgets/qt_interaction.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace {

const QColor kWarnedRow(255, 236, 200);
const QColor kImportedRow(220, 220, 220);
// A row of the table is as tall as a line of text and a bit; its thumbnail fits in it.
const QSize kRowThumbnail(56, 26);
const QSize kSourceThumbnail(150, 110);

QString bankText(const QString &bank)
{
    return QStringLiteral("导入到题库：【%1】").arg(bank);
}

} // namespace

ImportWindow::ImportWindow(const Settings &settings, const RunVariables &run,
    const ImportStart &start, ServerSession *serverSession, Interaction *interaction,
    QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ImportWindow>())
    , m_settings(settings)
    , m_run(run)
    , m_start(start)
    , m_serverSession(serverSession)
{
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    // One import at a time; the table stays as it was while the batches go.
    m_work = std::make_unique<CancellableWork>(m_ui->cancelButton, m_ui->progressBar,
        QList<QWidget *> { m_ui->fileButton, m_ui->readPasteButton, m_ui->importButton,
            m_ui->saveReportButton, m_ui->batchesButton, m_ui->questionTable, m_ui->typeBox,
            m_ui->pasteBox });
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
              { PreviewColumn::Explanation, 80 },
              { PreviewColumn::Pictures, kRowThumbnail.width() + 24 } };
    for (const auto &[column, width] : widths)
        table->setColumnWidth(int(column), width);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setIconSize(kRowThumbnail);
    table->verticalHeader()->setDefaultSectionSize(kRowThumbnail.height() + 6);
    m_ui->pictureList->setIconSize(kSourceThumbnail);
    m_ui->pictureList->hide();
    m_ui->splitter->setStretchFactor(0, 4);
    m_ui->splitter->setStretchFactor(1, 1);

    connect(m_ui->fileButton, &QPushButton::clicked, this, &ImportWindow::chooseFile);
    connect(m_ui->readPasteButton, &QPushButton::clicked, this, &ImportWindow::readPasted);
    connect(table, &QTableWidget::cellChanged, this, &ImportWindow::onCellChanged);
    connect(table, &QTableWidget::currentCellChanged, this, &ImportWindow::showSource);
    connect(m_ui->importButton, &QPushButton::clicked, this, &ImportWindow::importTicked);
    connect(m_ui->saveReportButton, &QPushButton::clicked, this, &ImportWindow::saveReport);
    connect(m_ui->batchesButton, &QPushButton::clicked, this, [this] {
        ImportBatchesWindow batches(m_settings, m_interaction, this);
        batches.exec();
    });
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
    // Papers are kept beside the program's files (the demo puts its sample there), and the next
    // paper usually lies beside the last one.
    const std::optional<QString> path = m_interaction->pickFile(Interaction::FileMode::Open,
        QStringLiteral("试卷 (*.docx *.txt);;Word 文档 (*.docx);;文本文件 (*.txt);;所有文件 (*)"),
        QStringLiteral("选择试卷文件"),
        m_paperFolder.isEmpty() ? m_settings.homeFolder : m_paperFolder);
    if (!path)
        return;
    m_paperFolder = QFileInfo(*path).absolutePath();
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
    m_sourceName = QFileInfo(from).fileName();
    ReadOptions options;
    if (m_ui->typeBox->currentIndex() > 0)
        options.type
            = questionTypeFromText(m_ui->typeBox->currentText()).value_or(QuestionType::None);
    m_questions = readPaper(document, options);
    m_states = QStringList(m_questions.size(), QString());
    m_serverCheck.clear();
    m_report.clear();
    m_ui->reportBox->clear();
    m_ui->saveReportButton->setEnabled(false);
    // Nothing of the last paper stays: its bar, its source text and its pictures.
    m_ui->progressBar->setValue(m_ui->progressBar->minimum());
    if (m_questions.isEmpty()) {
        fillTable();
        showSource(-1);
        m_interaction->inform(QStringLiteral("在【%1】里没有找到题目。题目要以题号开头（如“1."
                                             "”“1、”“（1）”“第1题”），每道题一行或几行。")
                                  .arg(from));
        return;
    }
    const QString address = chooseServer(m_start.serverBox, m_run.servers);
    m_serverCheck = checkOnServer(m_questions, m_settings, m_run, address, m_serverSession);
    const QString nearCheck
        = markNearDuplicates(m_questions, m_settings, m_run, address, m_serverSession);
    if (!nearCheck.isEmpty())
        m_serverCheck += (m_serverCheck.isEmpty() ? QString() : QStringLiteral("\n")) + nearCheck;
    fillTable();
    m_ui->questionTable->setCurrentCell(0, int(PreviewColumn::Question));
    // The current cell may not have moved, and then nothing else shows the new first question.
    showSource(0);
}

void ImportWindow::showSource(int row)
{
    const bool shown = row >= 0 && row < m_questions.size();
    m_ui->sourceBox->setPlainText(shown
            ? QString(m_questions[row].source).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            : QString());
    QListWidget *pictures = m_ui->pictureList;
    pictures->clear();
    if (shown) {
        const PaperQuestion &question = m_questions[row];
        for (int slot = 0; slot < int(question.pictures.size()); ++slot) {
            const QImage picture = previewThumbnail(question, kSourceThumbnail, slot);
            if (!picture.isNull())
                pictures->addItem(new QListWidgetItem(
                    QPixmap::fromImage(picture), QString::fromUtf8(kPictureSlots[slot].name)));
        }
    }
    pictures->setVisible(pictures->count() > 0);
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
            } else if (column == int(PreviewColumn::Pictures)) {
                const QImage thumbnail = previewThumbnail(m_questions[row], kRowThumbnail);
                if (!thumbnail.isNull())
                    item->setIcon(QPixmap::fromImage(thumbnail));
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
    const bool wasBlocked = !blockingWarningTexts(m_questions[row]).isEmpty();
    if (!setPreviewCell(m_questions[row], PreviewColumn(column), item->text())) {
        m_interaction->inform(column == int(PreviewColumn::Type)
                ? QStringLiteral("题型只能是：单选题、多选题、判断题、填空题、应用题。")
                : QStringLiteral("答案要写选项字母（如 B 或 ABD）；判断题写 A（正确）或 "
                                 "B（错误）；填空题和应用题的答案写在选项A里，答案格写“任意”。"));
    }
    markDuplicates(m_questions);
    // A row left unticked for what would have been stored wrong is meant for import once the
    // editor has corrected it.
    if (wasBlocked && m_states[row].isEmpty() && tickedByDefault(m_questions[row])) {
        const bool filling = m_filling;
        m_filling = true;
        m_ui->questionTable->item(row, 0)->setCheckState(Qt::Checked);
        m_filling = filling;
    }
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
    const std::optional<QList<ImportItem>> items = confirmedItems();
    if (!items)
        return;
    ImportReport report = runImport(*items);
    if (report.bankMissing) {
        if (!createMissingBank())
            return;
        report = runImport(*items);
    }
    showOutcome(*items, report);
}

std::optional<QList<ImportItem>> ImportWindow::confirmedItems()
{
    QList<int> warned;
    QStringList warnings;
    int ticked = 0;
    for (int row = 0; row < m_questions.size(); ++row) {
        if (m_ui->questionTable->item(row, 0)->checkState() != Qt::Checked)
            continue;
        ++ticked;
        const QStringList texts = blockingWarningTexts(m_questions[row]);
        if (texts.isEmpty())
            continue;
        warned << row;
        for (const QString &text : texts) {
            if (!warnings.contains(text))
                warnings << text;
        }
    }
    if (ticked == 0) {
        m_interaction->inform(QStringLiteral("没有勾选题目：请在【导入】一栏勾选要导入的题目。"));
        return std::nullopt;
    }
    if (!warned.isEmpty()) {
        const Interaction::Answer answer = m_interaction->askYesNoCancel(
            QStringLiteral(
                "勾选的 %1 道题里有 %2 道有警告：%3。\n照原样导入，这些题在题库里会缺答案"
                "或者有错，以后要一道一道改正。\n\n【是】连这 %2 道一起导入\n【否】只导入"
                "其余 %4 道\n【取消】先不导入，回到表格里改正")
                .arg(ticked)
                .arg(warned.size())
                .arg(warnings.join(QStringLiteral("、")))
                .arg(ticked - warned.size()),
            QStringLiteral("导入有警告的题目吗？"), Interaction::Icon::Warning);
        if (answer == Interaction::Answer::Cancel)
            return std::nullopt;
        if (answer == Interaction::Answer::No) {
            for (const int row : std::as_const(warned))
                m_ui->questionTable->item(row, 0)->setCheckState(Qt::Unchecked);
            if (ticked == warned.size())
                return std::nullopt;
        }
    }
    QList<ImportItem> items;
    for (int row = 0; row < m_questions.size(); ++row)
        items << ImportItem { m_questions[row],
            m_ui->questionTable->item(row, 0)->checkState() == Qt::Checked };
    return items;
}

ImportReport ImportWindow::runImport(const QList<ImportItem> &items)
{
    ImportRequest request;
    request.bank = m_start.bank;
    request.adder = m_start.adder;
    request.source = m_sourceName;
    request.lastNumbers = m_lastNumbers;
    const ImportContext context { m_settings, m_run, chooseServer(m_start.serverBox, m_run.servers),
        m_serverSession, [this](int done, int total) {
            m_interaction->caption(QStringLiteral("批量导入......%1/%2").arg(done).arg(total));
            return m_work->showCount(done, total);
        } };
    m_work->setRunning(true);
    ImportReport report = importQuestions(items, request, context);
    m_work->setRunning(false);
    return report;
}

bool ImportWindow::createMissingBank()
{
    // The same path as 创建: its question, the website notice, both rows and its message.
    const BankCreation creation
        = createBank(m_start.bank, m_start.serverBox, m_settings, m_run, *m_interaction);
    if (creation.end == BankCreationEnd::Created || creation.end == BankCreationEnd::Exists)
        return true;
    m_interaction->inform(
        QStringLiteral("题库【%1】还没有创建，没有导入任何题目。要导入，请先创建这个"
                       "题库，或者在添加题目窗口里选一个已有的题库。")
            .arg(m_start.bank),
        QString(), Interaction::Icon::Warning);
    return false;
}

void ImportWindow::showOutcome(const QList<ImportItem> &items, const ImportReport &report)
{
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
    const RunVariables &run, const ImportStart &start, ServerSession *serverSession,
    Interaction *interaction)
{
    ImportWindow window(settings, run, start, serverSession, interaction, form11);
    window.exec();
    if (start.ticked == QuestionType::None || window.importedCount() == 0)
        return std::nullopt;
    const auto last = window.lastNumbers().constFind(questionTypeText(start.ticked));
    if (last == window.lastNumbers().constEnd()
        || (isNumericText(start.id2) && std::floor(start.id2.trimmed().toDouble()) == *last))
        return std::nullopt;
    return QString::number(*last);
}
