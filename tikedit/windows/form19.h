#pragma once

#include "sync/sync_control.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class Form19;
}
class CancellableWork;
class Connection;
class Interaction;
struct RunVariables;
struct Settings;

// The synchronisation window: copies users, bank and purchase lists and questions between the
// servers typed into its two boxes, and sends the left server's bank statistics to the website.
// A pass runs inside its click; the caption and the progress bar show how far it got, 取消 stops
// it between batches and 仅预览 makes every pass count without writing.
class Form19 : public QDialog
{
    Q_OBJECT

public:
    // interaction: the dialogs to use; nullptr for the window's own message boxes.
    Form19(const Settings &settings, const RunVariables &run, Interaction *interaction = nullptr,
        QWidget *parent = nullptr);
    ~Form19() override;

    // Closing or Escape while a pass runs asks it to stop instead.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Which servers a pass needs open.
    enum class Sides { LeftOnly, Both };
    using Pass
        = std::function<PassOutcome(Connection &left, Connection &right, const SyncControl &)>;

    void runPass(Sides sides, const Pass &pass);
    // runPass for a question pass, after the limit box has been checked.
    void runQuestionPass(const std::function<PassOutcome(
            Connection &left, Connection &right, qint64 limit, const SyncControl &)> &pass);

    std::unique_ptr<Ui::Form19> m_ui;
    const Settings &m_settings;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    std::unique_ptr<CancellableWork> m_work;
};
