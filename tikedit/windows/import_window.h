#pragma once

#include "data/question_type.h"
#include "importing/batch_import.h"
#include "importing/paper_question.h"

#include <QDialog>
#include <QHash>

#include <memory>
#include <optional>

namespace Ui {
class ImportWindow;
}
class CancellableWork;
class Interaction;
class ServerSession;
struct PaperDocument;
struct RunVariables;
struct Settings;

// What the add-question window hands to the import: its bank, creator, server box and the
// ticked type with its id2 box.
struct ImportStart
{
    QString bank; // Combo1
    QString adder; // adder
    QString serverBox; // Combo3
    QuestionType ticked = QuestionType::None;
    QString id2; // id2: the highest number of the ticked type
};

// The window "批量导入": reads a paper from a file or pasted text into a table of questions that
// can be corrected, with thumbnails of their pictures, warns about doubtful ones (and asks the
// server once which it holds already; those and the ones that would be stored wrong start
// unticked), imports the ticked ones in batches with a progress bar and 取消 (asking first about
// ticked ones with a blocking warning, and offering 创建 for a bank that does not exist), and
// lists what happened in a report that can be saved.
class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    // interaction: the dialogs to use; nullptr for the window's own message boxes.
    // serverSession: the add-question window's kept server session, or nullptr for one-shot
    // ones.
    ImportWindow(const Settings &settings, const RunVariables &run, const ImportStart &start,
        ServerSession *serverSession = nullptr, Interaction *interaction = nullptr,
        QWidget *parent = nullptr);
    ~ImportWindow() override;

    // The questions as the table holds them.
    const QList<PaperQuestion> &questions() const { return m_questions; }
    // The highest sequence number per type text after the imports so far.
    const QHash<QString, int> &lastNumbers() const { return m_lastNumbers; }
    // Questions imported while the window was open.
    int importedCount() const { return m_imported; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseFile();
    void readPasted();
    void showDocument(const PaperDocument &document, const QString &from);
    // The source text and the pictures of a row; nothing for -1.
    void showSource(int row);
    void fillTable();
    void fillRow(int row);
    void showSummary();
    void onCellChanged(int row, int column);
    void importTicked();
    // The items to import: the ticked ones, after asking about those with a blocking warning;
    // std::nullopt when nothing is to be imported.
    std::optional<QList<ImportItem>> confirmedItems();
    ImportReport runImport(const QList<ImportItem> &items);
    // Offers 创建 for the bank the import found missing; true when the bank now exists.
    bool createMissingBank();
    void showOutcome(const QList<ImportItem> &items, const ImportReport &report);
    void saveReport();

    std::unique_ptr<Ui::ImportWindow> m_ui;
    const Settings &m_settings;
    const RunVariables &m_run;
    ImportStart m_start;
    ServerSession *m_serverSession;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    QList<PaperQuestion> m_questions;
    QStringList m_states; // per row: what the import did with it, empty before
    QString m_serverCheck; // the on-server check's outcome for the summary
    QHash<QString, int> m_lastNumbers;
    QString m_report;
    QString m_paperFolder; // of the last paper chosen, where the file dialog opens next
    QString m_sourceName; // the shown paper's file name, or 粘贴的文字, for its import batch
    int m_imported = 0;
    std::unique_ptr<CancellableWork> m_work;
    bool m_filling = false;
};

// Opens "批量导入" modally over the add-question window. Returns what that window's id2 box
// shows afterwards: the new highest number of its ticked type, std::nullopt when that did not
// change.
std::optional<QString> openImportWindow(QWidget *form11, const Settings &settings,
    const RunVariables &run, const ImportStart &start, ServerSession *serverSession,
    Interaction *interaction);
