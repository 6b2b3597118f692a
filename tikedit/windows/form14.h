#pragma once

#include "authoring/editing_aids.h"
#include "authoring/submit.h"
#include "data/question_type.h"
#include "editing/question_loading.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class Form14;
}
class Interaction;
class QuestionForm;
struct EditWindowVariables;
struct RunVariables;
struct Settings;

// What the add-question window hands to the edit window when 编辑上题 is clicked.
struct EditWindowSource
{
    const Settings &settings;
    const RunVariables &run; // its sid names the question submitted last
    QString bank; // the add-question window's Combo1 text
    // Where the submit of this run wrote that question's server row; unset when it wrote none.
    std::optional<ServerTwin> storedOn;
};

// The edit window for the question submitted last. Every opening builds it afresh and loads the
// question at once (its type message comes before the window shows); what must outlive it is in
// the EditWindowVariables the add-question window keeps. It works on the local database, and on
// the server twin only when 同时修改服务器 is ticked.
class Form14 : public QDialog
{
    Q_OBJECT

public:
    // interaction: the dialogs to use; nullptr for the window's own message boxes and caption.
    Form14(const EditWindowSource &source, EditWindowVariables &variables,
        Interaction *interaction = nullptr, QWidget *parent = nullptr);
    ~Form14() override;

    // The ticked type box, QuestionType::None when none is ticked.
    QuestionType tickedType() const;

private:
    void loadOpening(const EditWindowSource &source);
    void connectEditingAids();
    void connectMaintenance();
    void tickType(int index);
    void showPicture(int slot, const QImage &picture);
    void save();
    void setButtonsEnabled(bool enabled);

    std::unique_ptr<Ui::Form14> m_ui;
    QuestionForm *m_form = nullptr; // a child of the window
    const Settings &m_settings;
    EditWindowVariables &m_variables;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    QString m_sid;
    std::optional<ServerTwin> m_storedOn;
    std::optional<LoadedQuestion> m_loaded;
    bool m_administrator = false;
};

// Label24 "编辑上题" of the add-question window: opens the edit window modally over parent on
// the question source.run.sid and returns when it closes.
void openEditWindow(QWidget *parent, const EditWindowSource &source, EditWindowVariables &variables,
    Interaction *interaction = nullptr);
