#pragma once

#include "authoring/add_question_opening.h"
#include "authoring/editing_aids.h"
#include "authoring/submit.h"
#include "data/question_type.h"
#include "data/server_session.h"
#include "editing/edit_window_variables.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class Form11;
}
class Interaction;
class QuestionForm;
enum class MaintenanceEnd;
struct MaintenanceScope;
struct RunVariables;
struct Settings;

// The add-question window, Tikedit's main window after sign-in. It opens once, lives until the
// end of the program, and closing it saves the account and progress.
class Form11 : public QWidget
{
    Q_OBJECT

public:
    // Opens the window's contents (server caption, administrator buttons, bank list) at once.
    // interaction: the dialogs to use; nullptr for the window's own message boxes.
    Form11(const Settings &settings, RunVariables &run, Interaction *interaction = nullptr,
        QWidget *parent = nullptr);
    ~Form11() override;

    // The window variables (download, senum, timu0save, why0save).
    AddQuestionVariables &variables() { return m_variables; }

    // Sets the bank box text as another window does; the sequence number follows.
    void setBank(const QString &bank);

    // The ticked type box, QuestionType::None when none is ticked.
    QuestionType tickedType() const;

    // The run variable sid: the local id of the question submitted last, empty before the
    // first submit; the edit window loads that row.
    const QString &sid() const;

signals:
    // Saved and closed: the program is to end now.
    void endProgram();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void open();
    void onTypeTicked(int index);
    void lookUpSequenceNumber(QuestionType type);
    void onBankTextChanged();
    void onSequenceNumberChanged(const QString &text);
    void setRowsEFVisible(bool visible);

    // Submit and bank creation (form11_submit.cpp).
    void connectSubmit();
    void submit();
    void createBank();
    QuestionDraft readDraft() const;
    void writeDraft(const QuestionDraft &draft);
    void enableButtons();

    // The bank maintenance commands and the question count (form11_banks.cpp).
    void connectMaintenance();
    MaintenanceScope maintenanceScope(const QString &server) const;
    MaintenanceEnd runMaintenance(
        MaintenanceEnd (*command)(const MaintenanceScope &, Interaction &));
    void showQuestionCounts();

    // The editing aids only this window has (form11_aids.cpp).
    void connectEditingAids();

    // The windows it opens: 编辑上题, 批量导入 and 同步服务器 (form11_windows.cpp).
    void connectWindows();
    // The dialogs for a window Form11 opens: Form11's own are bound to Form11, so the window
    // makes its own unless Form11 was given its dialogs.
    Interaction *dialogsForOpenedWindow() const;

    std::unique_ptr<Ui::Form11> m_ui;
    QuestionForm *m_form = nullptr; // a child of the window
    const Settings &m_settings;
    RunVariables &m_run;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    AddQuestionVariables m_variables;
    bool m_administrator = false;
    // The server connection of submits, imports and 创建, kept between them.
    ServerSession m_serverSession;
    EditWindowVariables m_editVariables; // the edit window's, kept between its openings
    // Where the question submitted last has its server row, for the edit window's correction.
    std::optional<ServerTwin> m_storedOn;
};
