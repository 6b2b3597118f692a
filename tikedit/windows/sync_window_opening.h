#pragma once

class Interaction;
class QWidget;
struct RunVariables;
struct Settings;

// The label 同步服务器 of the add-question window: administrators (the name equal to one entry
// of adminlist) get the synchronisation window, modal over parent; anybody else the message
// "权限不够" through refusal. windowDialogs: the dialogs of the synchronisation window, nullptr
// for its own message boxes.
void openSyncWindow(QWidget *parent, const Settings &settings, const RunVariables &run,
    Interaction &refusal, Interaction *windowDialogs = nullptr);
