#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class Interaction;
struct Settings;

// The window a maintenance command runs from: it decides the wording of some questions.
enum class MaintenanceWindow { AddQuestion, EditQuestion };

// What the delete, renumber and count commands work on, as plain values from the window.
struct MaintenanceScope
{
    const Settings &settings;
    QString bank; // the text of Combo1, as typed
    // The server address: for delete and renumber the server-list rule applied to Combo3, for
    // the count Form11's download unchanged. None for the edit window and for a local-only
    // session, which work on the local database only.
    std::optional<QString> server;
    MaintenanceWindow window = MaintenanceWindow::AddQuestion;
    // Called after each caption, so the window can repaint it.
    std::function<void()> settle;
};

// How a maintenance command ended; the window's follow-up depends on it (see each command).
enum class MaintenanceEnd {
    Refused, // no bank chosen: "请先选择题库！", nothing opened
    Declined, // the user answered No: nothing changed
    Done, // the result message was shown
    Failed, // a failure was reported, with what was already done
};

inline const QString kChooseBankFirst = QStringLiteral("请先选择题库！");
inline const QString kLocalName = QStringLiteral("【本地库】");
inline const QString kServerName = QStringLiteral("【服务器】");

// Whether the bank box names a bank: not empty and not the prompt (nor any name containing
// "选择", which the prompt "请您选择题库" does).
bool isBankChosen(const QString &bank);

// The open connections of one command: the local database first, then the server when the
// scope has one, so nothing changes unless both are reachable.
struct MaintenanceConnections
{
    std::optional<Connection> local;
    std::optional<Connection> server;
};

// How the delete and renumber commands start: "请先选择题库！" and Refused when the bank box
// names no bank; else both connections, or the failure reported (with "nothing changed") and
// Failed.
std::variant<MaintenanceConnections, MaintenanceEnd> startBankCommand(
    const MaintenanceScope &scope, Interaction &interaction);

// Shows a progress caption and lets the window repaint.
void showCaption(const MaintenanceScope &scope, Interaction &interaction, const QString &text);
