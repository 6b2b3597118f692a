#pragma once

#include "sync/sync_control.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The columns the question passes copy, in order; the target gives each row its own id.
inline const QStringList kQuestionColumns = { QStringLiteral("adder"), QStringLiteral("mantype"),
    QStringLiteral("stime"), QStringLiteral("QUESTION"), QStringLiteral("Qtype"),
    QStringLiteral("nandu"), QStringLiteral("SA"), QStringLiteral("SB"), QStringLiteral("SC"),
    QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("SF"), QStringLiteral("ANSWER"),
    QStringLiteral("ANSWERSELF"), QStringLiteral("why0"), QStringLiteral("a1"),
    QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("QJPG"), QStringLiteral("AJPG"),
    QStringLiteral("BJPG"), QStringLiteral("CJPG"), QStringLiteral("DJPG"), QStringLiteral("EJPG"),
    QStringLiteral("FJPG"), QStringLiteral("WJPG"), QStringLiteral("id2") };

// The limit of consecutive questions that need no work (the box Text1): a whole number, spaces
// around it allowed; std::nullopt for anything else.
std::optional<qint64> duplicateLimit(const QString &text);

// The message for a limit box that holds no whole number.
QString duplicateLimitMessage(const QString &text);

// Command4 (toRight, left to right) and Command5 (right to left): copies the source questions
// that the target lacks, newest first, matched by bank, text and type (NULL as empty text).
// The pass ends by itself once more than limit questions in a row were already there; a
// question met twice in the source is copied once, as it is there by the time the second one
// is looked up. Pictures are copied byte for byte.
PassOutcome syncQuestions(
    Connection &source, Connection &target, bool toRight, qint64 limit, const SyncControl &control);

// Command8: for each left question, newest first, the right question of the same text with the
// lowest id takes the left bank name when it differs (NULL counts as equal). Ends by itself as
// the question passes do, counting questions whose bank name already agrees.
PassOutcome syncQuestionBanks(
    Connection &left, Connection &right, qint64 limit, const SyncControl &control);
