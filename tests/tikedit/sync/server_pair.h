#pragma once

#include "data/database.h"
#include "data/query.h"
#include "postgres_fixture.h"
#include "sync/sync_control.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <optional>

// Two throwaway PostgreSQL databases standing for the left and the right server of the
// synchronisation window, reached as Tikedit reaches a server (psqlODBC, one round trip per
// statement). Each test empties them first:
//
//     ServerPair m_servers;                       // member of the test class
//     void someTest() {
//         QUELVO_REQUIRE_SERVER_PAIR(m_servers);   // skips, or fails in CI, when unavailable
//         Connection left = m_servers.openLeft();
//         Connection right = m_servers.openRight();
//     }
class ServerPair
{
public:
    // Creates both databases (once) and deletes every row of their tables.
    bool prepare(const char *file, int line);

    Connection openLeft() const { return open(m_left); }
    Connection openRight() const { return open(m_right); }
    // A control whose first progress report ends the connection's backend process from a
    // connection of its own, as a server lost mid-pass would; cut tells whether it did. The
    // pair and cut must outlive the control.
    SyncControl cutOffAtFirstProgress(Connection &connection, bool &cut) const;

private:
    Connection open(const PostgresFixture &database) const;
    static qint64 backendOf(Connection &connection);
    bool cutOff(qint64 backend) const;

    PostgresFixture m_left;
    PostgresFixture m_right;
    QTemporaryDir m_home;
};

#define QUELVO_REQUIRE_SERVER_PAIR(pair)                                                           \
    do {                                                                                           \
        if (!(pair).prepare(__FILE__, __LINE__))                                                   \
            return;                                                                                \
    } while (false)

// Every row of a table as values of the given columns, sorted, so two servers compare equal
// whatever their ids and row order.
QList<QVariantList> tableRows(Connection &db, const QString &table, const QStringList &columns);

// Inserts rows of the given columns; true when all went in.
[[nodiscard]] bool putRows(Connection &db, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows);

// The number of rows of a table (-1 on failure).
qint64 rowCount(Connection &db, const QString &table);
