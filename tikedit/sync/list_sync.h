#pragma once

#include "sync/sync_control.h"

#include <QString>
#include <QStringList>

class Connection;

// One create-missing pass: copy the source rows whose key the target lacks; nothing existing
// is changed.
struct ListPass
{
    QString name; // what the user calls it, in messages
    QString table;
    QStringList keyColumns;
    QStringList columns; // copied, in order
    QString progressText; // after "n/processed"
    QString finalText; // "%1" stands for the number created
    bool finalMessage = false; // the final text is shown in a message box too
};

// Command2 (left to right) and Command3 (right to left): the bank list.
ListPass bankListPass(bool toRight);
// Command7 (left to right) and Command6 (right to left): the purchase list.
ListPass purchaseListPass(bool toRight);

// Runs a create-missing pass from source to target. Keys match exactly (NULL as empty text);
// a key met twice in the source creates one row.
PassOutcome syncList(
    Connection &source, Connection &target, const ListPass &pass, const SyncControl &control);
