#include "duplicates/duplicate_index.h"

#include "data/query.h"
#include "duplicates/normalisation.h"
#include "duplicates/shingles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Raised whenever the normalisation, the shingles or the bands change: an index made by
// another version is made again.
constexpr int kIndexVersion = 2;

// Option and answer parts inside one column.
constexpr QChar kPartSeparator = QChar(0x1F);

// Candidates taken from the bands for the exact comparison, the most bands shared first: the
// siblings of a template (one number apart) share many bands, and a re-typed copy shares more.
constexpr int kCandidates = 64;

// Rows read per band of a lookup.
constexpr int kRefsPerBand = 300;

// Ids per "IN (…)" list.
constexpr int kIdsPerStatement = 500;

const QStringList kSchema {
    QStringLiteral(
        "CREATE TABLE IF NOT EXISTS dup_question (ref INTEGER PRIMARY KEY, "
        "origin TEXT NOT NULL, id INTEGER NOT NULL, twin INTEGER, mantype TEXT, "
        "id2 INTEGER, question TEXT, answer_text TEXT, stem TEXT, options TEXT, answer TEXT, "
        "stem_options INTEGER)"),
    QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS dup_question_place "
                   "ON dup_question (origin, id)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS dup_question_stem_options "
                   "ON dup_question (stem_options)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS dup_band (band INTEGER NOT NULL, "
                   "ref INTEGER NOT NULL, PRIMARY KEY (band, ref)) WITHOUT ROWID"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS dup_origin (origin TEXT PRIMARY KEY, "
                   "highest_id INTEGER NOT NULL)"),
};

QString marks(qsizetype count)
{
    QStringList list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QLatin1Char(','));
}

QVariantList variants(const QStringList &texts)
{
    QVariantList list;
    for (const QString &text : texts)
        list << QVariant(QString(text.isNull() ? QStringLiteral("") : text));
    return list;
}

QStringList parts(const QString &joined)
{
    if (joined.isEmpty())
        return {};
    return joined.split(kPartSeparator);
}

NormalisedQuestion storedNormalised(const Row &row)
{
    NormalisedQuestion question;
    question.stem = row.text(QStringLiteral("stem"));
    question.options = parts(row.text(QStringLiteral("options")));
    question.answer = parts(row.text(QStringLiteral("answer")));
    // An answer of one empty part was joined to the empty text.
    if (question.answer.isEmpty())
        question.answer << QString();
    return question;
}

Result<void> recreate(Connection &db)
{
    for (const char *table : { "dup_band", "dup_question", "dup_origin" }) {
        if (Result<int> dropped
            = execute(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
            !dropped)
            return dropped.error();
    }
    for (const QString &statement : kSchema) {
        if (Result<int> made = execute(db, statement); !made)
            return made.error();
    }
    if (Result<int> marked
        = execute(db, QStringLiteral("PRAGMA user_version = %1").arg(kIndexVersion));
        !marked)
        return marked.error();
    return {};
}

Result<Connection> openIndexFile(const QString &file)
{
    OpenOptions options;
    options.createSqliteFile = true;
    options.timeoutSeconds = kLocalBusyTimeoutSeconds;
    Result<Connection> db = Connection::open(QStringLiteral("sqlite:") + file, options);
    if (!db)
        return db;
    const Result<QVariant> version = selectValue(*db, QStringLiteral("PRAGMA user_version"));
    if (!version)
        return version.error();
    // The index is rebuilt from its databases, so losing it on a crash costs only time.
    (void)execute(*db, QStringLiteral("PRAGMA journal_mode = WAL"));
    (void)execute(*db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    // The bands of 100,000 questions are a million rows inserted in random order: a larger page
    // cache keeps the build off the disk.
    (void)execute(*db, QStringLiteral("PRAGMA cache_size = -65536"));
    if (version->toInt() != kIndexVersion) {
        if (Result<void> made = recreate(*db); !made)
            return made.error();
    }
    return db;
}

QString pageSql(Dialect dialect, bool local)
{
    const QString columns
        = QStringLiteral("id, mantype, Qtype, id2, QUESTION, SA, SB, SC, SD, SE, SF, answer%1")
              .arg(local ? QStringLiteral(", sid") : QString());
    if (dialect == Dialect::SqlServer || dialect == Dialect::Access)
        return QStringLiteral("SELECT TOP %1 %2 FROM timu WHERE id > ? ORDER BY id")
            .arg(kRefreshPage)
            .arg(columns);
    return QStringLiteral("SELECT %2 FROM timu WHERE id > ? ORDER BY id LIMIT %1")
        .arg(kRefreshPage)
        .arg(columns);
}

IndexedQuestion indexedRow(const Row &row, const QString &origin)
{
    static const QString optionColumns[] = { QStringLiteral("SA"), QStringLiteral("SB"),
        QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("SF") };
    IndexedQuestion question;
    question.origin = origin;
    question.id = row.integer(QStringLiteral("id"));
    question.twin = row.integer(QStringLiteral("sid"));
    question.mantype = row.text(QStringLiteral("mantype"));
    question.id2 = int(row.integer(QStringLiteral("id2")));
    question.text.type
        = questionTypeFromText(row.text(QStringLiteral("Qtype"))).value_or(QuestionType::None);
    question.text.timu = row.text(QStringLiteral("QUESTION"));
    for (int i = 0; i < 6; ++i)
        question.text.options[i] = row.text(optionColumns[i]);
    question.text.answer = row.text(QStringLiteral("answer"));
    return question;
}

// Rows travel to SQLite as one JSON array bound to one parameter, unpacked by json_each: Qt
// binds each parameter at a cost of microseconds and looks it up in a list of them all (the
// cost of a statement grows with the square of its parameters), which made the million band
// rows of 100,000 questions take most of a minute as multi-row VALUES.
Result<void> insertJson(
    Connection &db, const QString &table, const QStringList &columns, const QByteArray &rows)
{
    QStringList fields;
    for (qsizetype i = 0; i < columns.size(); ++i)
        fields << QStringLiteral("json_extract(value, '$[%1]')").arg(i);
    const Result<int> written = execute(db,
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_each(?)")
            .arg(table, columns.join(QLatin1Char(',')), fields.join(QLatin1Char(','))),
        { QString::fromUtf8(rows) });
    if (!written)
        return written.error();
    return {};
}

} // namespace

QString DuplicateIndex::fileBeside(const QString &localDatabaseFile)
{
    const QFileInfo info(localDatabaseFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".duplicates.sqlite"));
}

Result<DuplicateIndex> DuplicateIndex::open(const QString &file)
{
    Result<Connection> db = openIndexFile(file);
    if (!db && file != u":memory:" && QFileInfo::exists(file)) {
        // Not a database (or not ours and unreadable): the index is derived, so make it again.
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        db = openIndexFile(file);
    }
    if (!db)
        return db.error();
    return DuplicateIndex(std::move(db).value());
}

Result<void> DuplicateIndex::removeRefs(const QString &origin, const QList<qint64> &ids)
{
    for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
        const QList<qint64> chunk = ids.mid(start, kIdsPerStatement);
        QVariantList binds { QVariant(QString(origin.isNull() ? QStringLiteral("") : origin)) };
        for (const qint64 id : chunk)
            binds << id;
        const Result<QList<Row>> held = selectRows(m_db,
            QStringLiteral("SELECT ref, stem, options FROM dup_question "
                           "WHERE origin = ? AND id IN (%1)")
                .arg(marks(chunk.size())),
            binds);
        if (!held)
            return held.error();
        for (const Row &row : *held) {
            const qint64 ref = row.integer(QStringLiteral("ref"));
            const BandKeys bands = bandKeys(questionShingles(storedNormalised(row)));
            QVariantList bandBinds;
            for (const qint64 band : bands)
                bandBinds << band;
            bandBinds << ref;
            if (Result<int> gone = execute(m_db,
                    QStringLiteral("DELETE FROM dup_band WHERE band IN (%1) AND ref = ?")
                        .arg(marks(kBands)),
                    bandBinds);
                !gone)
                return gone.error();
            if (Result<int> gone
                = execute(m_db, QStringLiteral("DELETE FROM dup_question WHERE ref = ?"), { ref });
                !gone)
                return gone.error();
        }
    }
    return {};
}

Result<void> DuplicateIndex::add(const QList<IndexedQuestion> &questions)
{
    if (questions.isEmpty())
        return {};
    Result<Transaction> transaction = Transaction::begin(m_db);
    if (!transaction)
        return transaction.error();
    if (Result<void> added = addRows(questions, true); !added)
        return added;
    return transaction->commit();
}

Result<void> DuplicateIndex::addRows(const QList<IndexedQuestion> &questions, bool mayBeHeld)
{
    if (mayBeHeld) {
        QHash<QString, QList<qint64>> idsByOrigin;
        for (const IndexedQuestion &question : questions)
            idsByOrigin[question.origin] << question.id;
        for (auto it = idsByOrigin.cbegin(); it != idsByOrigin.cend(); ++it) {
            if (Result<void> removed = removeRefs(it.key(), it.value()); !removed)
                return removed.error();
        }
    }
    const Result<QVariant> highest
        = selectValue(m_db, QStringLiteral("SELECT COALESCE(MAX(ref), 0) FROM dup_question"));
    if (!highest)
        return highest.error();
    qint64 ref = highest->toLongLong();

    QJsonArray rows;
    std::vector<std::pair<qint64, qint64>> bands;
    bands.reserve(size_t(questions.size()) * kBands);
    // One row per origin and id: the last of several wins, as it would one add at a time.
    QSet<std::pair<QString, qint64>> seen;
    for (auto question = questions.crbegin(); question != questions.crend(); ++question) {
        if (seen.contains({ question->origin, question->id }))
            continue;
        seen.insert({ question->origin, question->id });
        const NormalisedQuestion normalised = normalisedQuestion(question->text);
        ++ref;
        rows.append(QJsonArray { ref, question->origin, question->id, question->twin,
            question->mantype, question->id2, question->text.timu, question->text.answer,
            normalised.stem, normalised.options.join(kPartSeparator),
            normalised.answer.join(kPartSeparator), stemOptionsKey(normalised) });
        for (const qint64 band : bandKeys(questionShingles(normalised)))
            bands.emplace_back(band, ref);
    }
    if (Result<void> written = insertJson(m_db, QStringLiteral("dup_question"),
            { QStringLiteral("ref"), QStringLiteral("origin"), QStringLiteral("id"),
                QStringLiteral("twin"), QStringLiteral("mantype"), QStringLiteral("id2"),
                QStringLiteral("question"), QStringLiteral("answer_text"), QStringLiteral("stem"),
                QStringLiteral("options"), QStringLiteral("answer"),
                QStringLiteral("stem_options") },
            QJsonDocument(rows).toJson(QJsonDocument::Compact));
        !written)
        return written.error();
    // In key order the b-tree of the bands grows at few places at a time.
    std::sort(bands.begin(), bands.end());
    QByteArray bandRows;
    bandRows.reserve(qsizetype(bands.size()) * 32);
    bandRows += '[';
    for (const auto &[band, bandRef] : bands) {
        if (bandRows.size() > 1)
            bandRows += ',';
        bandRows += '[' + QByteArray::number(band) + ',' + QByteArray::number(bandRef) + ']';
    }
    bandRows += ']';
    if (Result<void> written = insertJson(m_db, QStringLiteral("dup_band"),
            { QStringLiteral("band"), QStringLiteral("ref") }, bandRows);
        !written)
        return written.error();
    return {};
}

Result<void> DuplicateIndex::edit(const QString &origin, qint64 id, const QuestionText &text)
{
    const Result<std::optional<Row>> held = selectFirstRow(m_db,
        QStringLiteral("SELECT twin, mantype, id2 FROM dup_question WHERE origin = ? AND id = ?"),
        { variants({ origin }).first(), id });
    if (!held)
        return held.error();
    if (!*held)
        return {};
    const Row &row = **held;
    return add({ IndexedQuestion { origin, id, row.integer(QStringLiteral("twin")),
        row.text(QStringLiteral("mantype")), int(row.integer(QStringLiteral("id2"))), text } });
}

Result<void> DuplicateIndex::remove(const QString &origin, const QList<qint64> &ids)
{
    Result<Transaction> transaction = Transaction::begin(m_db);
    if (!transaction)
        return transaction.error();
    if (Result<void> removed = removeRefs(origin, ids); !removed)
        return removed.error();
    return transaction->commit();
}

Result<void> DuplicateIndex::removeBank(const QString &origin, const QString &mantype)
{
    const Result<QList<Row>> rows = selectRows(m_db,
        QStringLiteral("SELECT id FROM dup_question WHERE origin = ? AND ")
            + likeExact(QStringLiteral("mantype")),
        variants({ origin, escapeLike(mantype) }));
    if (!rows)
        return rows.error();
    QList<qint64> ids;
    for (const Row &row : *rows)
        ids << row.integer(QStringLiteral("id"));
    return remove(origin, ids);
}

Result<void> DuplicateIndex::forget(const QString &origin)
{
    Result<Transaction> transaction = Transaction::begin(m_db);
    if (!transaction)
        return transaction.error();
    const QVariantList binds = variants({ origin });
    for (const QString &sql : { QStringLiteral("DELETE FROM dup_band WHERE ref IN "
                                               "(SELECT ref FROM dup_question WHERE origin = ?)"),
             QStringLiteral("DELETE FROM dup_question WHERE origin = ?"),
             QStringLiteral("DELETE FROM dup_origin WHERE origin = ?") }) {
        if (Result<int> gone = execute(m_db, sql, binds); !gone)
            return gone.error();
    }
    return transaction->commit();
}

Result<qint64> DuplicateIndex::count(const QString &origin)
{
    const Result<QVariant> held = selectValue(m_db,
        QStringLiteral("SELECT COUNT(*) FROM dup_question WHERE origin = ?"), variants({ origin }));
    if (!held)
        return held.error();
    return held->toLongLong();
}

Result<int> DuplicateIndex::refresh(Connection &source, const QString &origin)
{
    const bool local = origin.isEmpty();
    int read = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Result<int> pages = readNewRows(source, origin);
        if (!pages)
            return pages;
        read += *pages;
        if (!local)
            return read;
        // The local database is ours and cheap to count: rows deleted or a file replaced
        // without the index knowing show as a difference, and the origin is read again.
        const Result<QVariant> rows
            = selectValue(source, QStringLiteral("SELECT COUNT(*) FROM timu"));
        if (!rows)
            return rows.error();
        const Result<qint64> held = count(origin);
        if (!held)
            return held.error();
        if (*held == rows->toLongLong())
            return read;
        if (Result<void> forgotten = forget(origin); !forgotten)
            return forgotten.error();
    }
    return read;
}

Result<int> DuplicateIndex::readNewRows(Connection &source, const QString &origin)
{
    const QVariantList originBind = variants({ origin });
    const Result<std::optional<Row>> seen = selectFirstRow(m_db,
        QStringLiteral("SELECT (SELECT highest_id FROM dup_origin WHERE origin = ?) AS highest, "
                       "(SELECT MAX(id) FROM dup_question WHERE origin = ?) AS held"),
        originBind + originBind);
    if (!seen)
        return seen.error();
    qint64 highest = (*seen)->integer(QStringLiteral("highest"), 0);
    // Rows above the highest id read can be in already when a command wrote them since.
    const bool mayBeHeld = (*seen)->integer(QStringLiteral("held"), 0) > highest;
    // One transaction for all pages: the commit, not the rows, is what costs on a local file.
    Result<Transaction> transaction = Transaction::begin(m_db);
    if (!transaction)
        return transaction.error();
    int read = 0;
    for (;;) {
        const Result<QList<Row>> page
            = selectRows(source, pageSql(source.dialect(), origin.isEmpty()), { highest });
        if (!page)
            return page.error();
        if (page->isEmpty())
            break;
        QList<IndexedQuestion> questions;
        questions.reserve(page->size());
        for (const Row &row : *page)
            questions << indexedRow(row, origin);
        if (Result<void> added = addRows(questions, mayBeHeld); !added)
            return added.error();
        highest = questions.last().id;
        read += int(page->size());
        if (page->size() < kRefreshPage)
            break;
    }
    if (read > 0) {
        if (Result<int> noted = execute(m_db,
                QStringLiteral("INSERT OR REPLACE INTO dup_origin (origin, highest_id) "
                               "VALUES (?, ?)"),
                { originBind.first(), highest });
            !noted)
            return noted.error();
    }
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return read;
}

Result<QList<DuplicateMatch>> DuplicateIndex::lookup(
    const QuestionText &question, const QStringList &origins, int limit)
{
    if (origins.isEmpty())
        return QList<DuplicateMatch> {};
    const NormalisedQuestion probe = normalisedQuestion(question);
    const QList<quint64> probeShingles = questionShingles(probe);
    const QVariantList originBinds = variants(origins);

    // Each band is read up to kRefsPerBand rows: a band shared by thousands of questions (one
    // question copied into many banks, a template's siblings) costs no more than a rare one.
    QStringList bandQueries;
    QVariantList binds;
    for (const qint64 band : bandKeys(probeShingles)) {
        bandQueries << QStringLiteral("SELECT ref FROM (SELECT ref FROM dup_band WHERE band = ? "
                                      "LIMIT %1)")
                           .arg(kRefsPerBand);
        binds << band;
    }
    const Result<QList<Row>> bandRows
        = selectRows(m_db, bandQueries.join(QStringLiteral(" UNION ALL ")), binds);
    if (!bandRows)
        return bandRows.error();
    QHash<qint64, int> shared;
    for (const Row &row : *bandRows)
        ++shared[row.integer(QStringLiteral("ref"))];
    QList<std::pair<int, qint64>> ranked;
    ranked.reserve(shared.size());
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        ranked << std::pair { -it.value(), it.key() };
    std::sort(ranked.begin(), ranked.end());
    if (ranked.size() > kCandidates)
        ranked.resize(kCandidates);

    const QString columns = QStringLiteral(
        "origin, id, twin, mantype, id2, question, answer_text, stem, options, answer "
        "FROM dup_question");
    QVariantList rowBinds;
    for (const auto &[count, ref] : std::as_const(ranked))
        rowBinds << ref;
    rowBinds << originBinds << stemOptionsKey(probe) << originBinds;
    const Result<QList<Row>> rows = selectRows(m_db,
        QStringLiteral("SELECT %1 WHERE ref IN (%2) AND origin IN (%3) UNION "
                       "SELECT * FROM (SELECT %1 WHERE stem_options = ? AND origin IN (%3) "
                       "LIMIT %4)")
            .arg(columns, ranked.isEmpty() ? QStringLiteral("NULL") : marks(ranked.size()),
                marks(origins.size()))
            .arg(kCandidates),
        rowBinds);
    if (!rows)
        return rows.error();

    QList<DuplicateMatch> matches;
    QList<qint64> twins;
    for (const Row &row : *rows) {
        const NormalisedQuestion held = storedNormalised(row);
        const Comparison comparison
            = compareQuestions(probe, probeShingles, held, questionShingles(held));
        if (!comparison.kind)
            continue;
        DuplicateMatch match;
        match.origin = row.text(QStringLiteral("origin"));
        match.id = row.integer(QStringLiteral("id"));
        match.mantype = row.text(QStringLiteral("mantype"));
        match.id2 = int(row.integer(QStringLiteral("id2")));
        match.question = row.text(QStringLiteral("question"));
        match.answer = row.text(QStringLiteral("answer_text"));
        match.kind = *comparison.kind;
        match.score = comparison.score;
        matches << match;
        twins << (match.origin.isEmpty() ? row.integer(QStringLiteral("twin")) : 0);
    }
    // A local row whose server twin was found as well, as the same kind of match, is the same
    // question twice; a twin edited on one side only is another question now.
    QList<DuplicateMatch> kept;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const bool twinFound = twins[i] > 0
            && std::any_of(matches.cbegin(), matches.cend(), [&](const DuplicateMatch &other) {
                   return !other.origin.isEmpty() && other.id == twins[i]
                       && other.kind == matches[i].kind;
               });
        if (!twinFound)
            kept << matches[i];
    }
    std::sort(kept.begin(), kept.end(), [](const DuplicateMatch &a, const DuplicateMatch &b) {
        const bool sameA = a.kind != MatchKind::Similar;
        const bool sameB = b.kind != MatchKind::Similar;
        if (sameA != sameB)
            return sameA;
        if (a.score != b.score)
            return a.score > b.score;
        if (a.origin != b.origin)
            return a.origin > b.origin; // a server's row before the local copy
        return a.id < b.id;
    });
    if (kept.size() > limit)
        kept.resize(limit);
    return kept;
}
