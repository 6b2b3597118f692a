#pragma once

#include "importing/import_batches.h"

#include <QDialog>

#include <memory>

class CancellableWork;
class Interaction;
class QProgressBar;
class QPushButton;
class QTableWidget;
struct Settings;

// "导入批次": the imports the local database remembers, newest first, and "撤销这批导入",
// which shows what it will delete on each side and then takes the chosen batch back on the
// server it went to and in the local database.
class ImportBatchesWindow : public QDialog
{
    Q_OBJECT

public:
    ImportBatchesWindow(
        const Settings &settings, Interaction *interaction = nullptr, QWidget *parent = nullptr);
    ~ImportBatchesWindow() override;

    void reject() override;

private:
    void reload();
    void undoChosen();

    const Settings &m_settings;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction = nullptr;
    QList<ImportBatch> m_batches;
    QTableWidget *m_table = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_bar = nullptr;
    std::unique_ptr<CancellableWork> m_work;
};
