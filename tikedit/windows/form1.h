#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Form1;
}
class Form11;
class Interaction;
struct RunVariables;
struct Settings;

// The login window. It fills the run variables at start-up, signs in or registers, opens the
// add-question window and stays, hidden, for the rest of the run.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // interaction: the dialogs to use; nullptr for the window's own message boxes.
    Form1(const Settings &settings, RunVariables &run, Interaction *interaction = nullptr,
        QWidget *parent = nullptr);
    ~Form1() override;

    // The add-question window once a sign-in opened it, else nullptr.
    Form11 *addQuestionWindow() const { return m_form11.get(); }

signals:
    // The program is to end now (the window was closed, the service is closed, or the
    // add-question window has saved and closed).
    void endProgram();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onNameChanged(const QString &text);
    void onLogin();
    void onRegister();
    void onLinkClicked(const QString &url);
    void setButtonsEnabled(bool enabled);
    // Puts the sign-in's password box text back and remembers whether it is a digest the window
    // put there (typed: the text the sign-in started from).
    void showPasswordBox(const QString &typed, const QString &passwordBox);
    void openAddQuestion(const QString &preselectBank);

    std::unique_ptr<Ui::Form1> m_ui;
    const Settings &m_settings;
    RunVariables &m_run;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    std::unique_ptr<Form11> m_form11;
    // The digest in the password box that the window itself put there, empty once the user
    // edits the box (see LoginContext::digestInBox).
    QString m_digestInBox;
};
