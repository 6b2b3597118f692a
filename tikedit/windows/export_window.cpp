#include "windows/export_window.h"

#include "authoring/bank_list.h"
#include "data/database.h"
#include "data/settings.h"
#include "exporting/bank_export.h"
#include "widgets/qt_interaction.h"
#include "windows/cancellable_work.h"
#include "windows/work_row.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("导出题库");

// A file name that a bank's name makes: characters no file system takes become "_".
QString fileNameFor(const QString &bank, ExportFormat format)
{
    QString name = bank.isEmpty() ? QStringLiteral("题库") : bank;
    for (QChar &c : name) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    return name + u'.' + exportFormatSuffix(format);
}

} // namespace

ExportWindow::ExportWindow(
    const Settings &settings, const ExportStart &start, Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_start(start)
{
    setObjectName(QStringLiteral("ExportWindow"));
    setWindowTitle(kTitle);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);

    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("bankBox"));
    m_bank->setEditable(true);
    m_bank->setMinimumWidth(320);
    if (const Result<QStringList> banks = loadBankList(settings, BankSource {}))
        m_bank->addItems(*banks);
    m_bank->setCurrentText(start.bank);

    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("sourceBox"));
    m_source->addItem(QStringLiteral("本地库"));
    if (!start.serverAddress.isEmpty())
        m_source->addItem(QStringLiteral("服务器（%1）").arg(start.serverCaption));

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("formatBox"));
    for (const ExportFormat format : kExportFormats)
        m_format->addItem(exportFormatText(format), int(format));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("fileBox"));
    m_file->setMinimumWidth(420);
    m_file->setText(
        QDir(settings.homeFolder).filePath(fileNameFor(start.bank, ExportFormat::Docx)));
    m_browse = new QPushButton(QStringLiteral("浏览…"), this);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("题库："), m_bank);
    form->addRow(QStringLiteral("来自："), m_source);
    form->addRow(QStringLiteral("格式："), m_format);
    form->addRow(QStringLiteral("文件："), fileRow);

    const WorkRow work = makeWorkRow(this, QStringLiteral("导出"), QStringLiteral("exportButton"));
    m_bar = work.bar;
    m_export = work.command;
    m_cancel = work.cancel;
    QPushButton *close = work.close;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(work.layout);

    m_work = std::make_unique<CancellableWork>(m_cancel, m_bar,
        QList<QWidget *> { m_bank, m_source, m_format, m_file, m_browse, m_export, close });
    connect(m_browse, &QPushButton::clicked, this, &ExportWindow::chooseFile);
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportWindow::followFormat);
    connect(m_export, &QPushButton::clicked, this, &ExportWindow::exportBank);
    connect(close, &QPushButton::clicked, this, &ExportWindow::reject);
}

ExportWindow::~ExportWindow() = default;

void ExportWindow::reject()
{
    if (!m_work->askToStop())
        QDialog::reject();
}

void ExportWindow::followFormat()
{
    const auto format = ExportFormat(m_format->currentData().toInt());
    const QFileInfo file(m_file->text());
    m_file->setText(
        file.dir().filePath(file.completeBaseName() + u'.' + exportFormatSuffix(format)));
}

void ExportWindow::chooseFile()
{
    const auto format = ExportFormat(m_format->currentData().toInt());
    const QString suffix = exportFormatSuffix(format);
    const std::optional<QString> path = m_interaction->pickFile(Interaction::FileMode::Save,
        QStringLiteral("%1 (*.%2)").arg(exportFormatText(format), suffix), kTitle, m_file->text());
    if (path)
        m_file->setText(*path);
}

void ExportWindow::exportBank()
{
    const QString bank = m_bank->currentText().trimmed();
    const QString output = m_file->text().trimmed();
    if (bank.isEmpty()) {
        m_interaction->inform(QStringLiteral("请先选择要导出的题库。"), kTitle);
        return;
    }
    if (output.isEmpty()) {
        m_interaction->inform(QStringLiteral("请先给出要写出的文件。"), kTitle);
        return;
    }
    const bool fromServer = m_source->currentIndex() > 0;
    Result<Connection> db
        = fromServer ? openServer(m_settings, m_start.serverAddress) : openLocal(m_settings);
    if (!db) {
        m_interaction->inform(
            QStringLiteral("无法连接%1：%2")
                .arg(fromServer ? QStringLiteral("服务器") : QStringLiteral("本地库"),
                    db.error().message),
            kTitle, Interaction::Icon::Warning);
        return;
    }
    m_work->setRunning(true);
    const Result<ExportOutcome> outcome
        = exportQuestions(*db, bank, {}, ExportFormat(m_format->currentData().toInt()), output,
            [this](int done, int total) { return m_work->showCount(done, total); });
    m_work->finish(outcome && !outcome->cancelled);
    if (!outcome) {
        m_interaction->inform(QStringLiteral("导出失败：%1").arg(outcome.error().message), kTitle,
            Interaction::Icon::Warning);
        return;
    }
    m_interaction->inform(exportOutcomeText(*outcome, bank, output), kTitle);
}
