#pragma once

#include "importing/paper_question.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class ServerSession;
struct RunVariables;
struct Settings;

// Questions a batch: one insert on the server, one transaction locally.
// 50 questions of 20 columns stay within SQL Server's 2,100 parameters per statement.
inline constexpr int kImportBatchSize = 50;

struct ImportItem
{
    PaperQuestion question;
    bool ticked = true;
};

struct ImportRequest
{
    QString bank; // Combo1: the mantype of every question
    QString adder; // the adder box
    QString source; // the paper's file name, or "粘贴的文字", as the import batch records it
    // The highest sequence number already used per type text; a type not named here numbers
    // on from the highest id2 of the local database for the bank and type.
    QHash<QString, int> lastNumbers;
    int batchSize = kImportBatchSize;
};

struct ImportContext
{
    const Settings &settings;
    const RunVariables &run;
    QString serverAddress; // host,port chosen by the server box
    // The add-question window's server session, kept between commands; nullptr: a one-shot one
    // for this import.
    ServerSession *serverSession = nullptr;
    // Called after each batch with the questions handled so far and their number; false stops
    // the import there (取消).
    std::function<bool(int done, int total)> progress;
};

// What became of one question.
enum class ImportFate {
    Imported, // both rows (or the local row of a local-only session)
    NotTicked,
    OnServer, // the server (in a local-only session: the local database) holds it already
    Repeated, // the same question came earlier in this import
    Failed, // a database failure; reason says which and what was undone
    Cancelled, // 取消 came first
};

struct ImportLine
{
    int row = 0; // index in the items
    ImportFate fate = ImportFate::Cancelled;
    int id2 = 0; // for Imported
    qint64 serverId = 0; // for Imported with a server
    QString reason; // for Failed
    qint64 localId = 0; // for Imported
};

struct ImportReport
{
    QList<ImportLine> lines; // one per item, in item order
    QString bank;
    QString failure; // a failure that ended the import early, empty when none
    bool cancelled = false;
    // The bank has no row in alltype where the bank lists come from (the server, or the local
    // database of a local-only session): nothing was written or sent.
    bool bankMissing = false;
    // Why the imported questions could not be recorded as a batch that can be taken back;
    // empty when they were (or nothing was imported).
    QString unrecorded;

    int count(ImportFate fate) const;
    // The highest sequence number per type text after the import, for the id2 box.
    QHash<QString, int> lastNumbers;
};

// Writes the ticked questions to a bank that exists (see ImportReport::bankMissing): numbered
// on from the last numbers per type, the question text prepared as the submit prepares it, the
// explanation "--" when there is none, a missing answer as empty text (never NULL). The server
// is asked once which of the questions it holds already (they are skipped); then each batch
// writes the rest in one statement and their local twins (sid = server id) in one transaction.
// When the local write fails the batch's server rows are deleted again, so every question is in
// both databases or in neither, and the import goes on with the next batch. A server failure
// ends the import. The bank notice goes to the website once. A local-only session writes the
// local database only and checks it for duplicates and for the bank. The questions imported are
// recorded in the local database as one import batch, so that 撤销这批导入 can take them back.
ImportReport importQuestions(
    const QList<ImportItem> &items, const ImportRequest &request, const ImportContext &context);

// The report as text to show and to save: a summary, then one line per question.
QString importReportText(const QList<ImportItem> &items, const ImportReport &report);
