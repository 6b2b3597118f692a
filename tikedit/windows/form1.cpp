#include "form1.h"

#include "data/settings.h"
#include "data/text_codec.h"
#include "data/website_client.h"
#include "form11.h"
#include "signin/account_file.h"
#include "signin/login.h"
#include "signin/name_rules.h"
#include "signin/registration.h"
#include "signin/run_variables.h"
#include "ui_form1.h"
#include "widgets/qt_interaction.h"

#include <QCloseEvent>

namespace {

const QString kUpdateNotice = QStringLiteral(
    "即将打开官网下载页面，请下载后确保现在已运行的《Quelvo》已经退出，再解压覆盖文件并重新打开"
    "刷题软件。");

} // namespace

Form1::Form1(const Settings &settings, RunVariables &run, Interaction *interaction, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Form1>())
    , m_settings(settings)
    , m_run(run)
{
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);

    m_ui->Combo3->setCurrentText(kLoginServerBoxText);
    m_ui->websiteLabel->setText(
        QStringLiteral("(登录到") + settings.websiteHost + QStringLiteral("官网)"));

    connect(m_ui->Text1, &QLineEdit::textChanged, this, &Form1::onNameChanged);
    // Enter runs the login itself, even while the buttons are off: after a registration (or a
    // No to its question) it is the way on into the add-question window. Nothing can interleave,
    // because a website request takes no user input while it waits.
    connect(m_ui->Text1, &QLineEdit::returnPressed, this, &Form1::onLogin);
    connect(m_ui->Text2, &QLineEdit::returnPressed, this, &Form1::onLogin);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form1::onLogin);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form1::onRegister);
    connect(m_ui->Label9, &ClickableLabel::clicked, this, [this] {
        onLinkClicked(m_settings.websiteUrl + QStringLiteral("/showpluspic.asp?id=53"));
    });
    connect(m_ui->Label10, &ClickableLabel::clicked, this,
        [this] { onLinkClicked(m_settings.shopUrl); });

    // Typing into the password box makes it a typed password again, digested when sent.
    connect(m_ui->Text2, &QLineEdit::textEdited, this, [this] { m_digestInBox.clear(); });

    m_run = initialRunVariables(settings);
    QString accountProblem;
    const SavedAccount saved
        = readAccountFile(settings.homeFolder, settings.ansiCodePage, &accountProblem);
    m_run.username = saved.username;
    m_run.userpass = saved.userpass;
    m_run.usertimu = saved.usertimu;
    // The name goes first: changing the name box clears the password box.
    if (!m_run.username.isEmpty())
        m_ui->Text1->setText(m_run.username);
    if (!m_run.userpass.isEmpty()) {
        m_ui->Text2->setText(m_run.userpass);
        // Only a real digest is sent as it is; anything else in config.txt counts as typed.
        if (isPasswordDigest(m_run.userpass))
            m_digestInBox = m_run.userpass;
    }

    QStringList problems = settings.problems;
    if (!accountProblem.isEmpty() && !problems.contains(accountProblem))
        problems << accountProblem;
    if (!problems.isEmpty())
        m_interaction->inform(problems.join(kCrLf), {}, Interaction::Icon::Warning);
}

Form1::~Form1() = default;

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit endProgram();
}

void Form1::onNameChanged(const QString &text)
{
    if (!m_ui->Text2->text().isEmpty())
        m_ui->Text2->clear();
    const QString cleaned = filterName(text);
    if (cleaned != text) {
        const int cursor = m_ui->Text1->cursorPosition() - int(text.size() - cleaned.size());
        m_ui->Text1->setText(cleaned);
        m_ui->Text1->setCursorPosition(qMax(0, cursor));
    }
}

void Form1::setButtonsEnabled(bool enabled)
{
    m_ui->Command1->setEnabled(enabled);
    m_ui->Command2->setEnabled(enabled);
}

void Form1::onLogin()
{
    // A login refused by its checks leaves the buttons as they were (Enter may come while they
    // are off); once it has gone on, the outcome decides.
    bool wentOn = false;
    const LoginContext context { m_settings,
        [this](const QString &pathAndQuery) { return fetch(m_settings, pathAndQuery); },
        [this, &wentOn] {
            wentOn = true;
            setButtonsEnabled(false);
        },
        m_digestInBox };
    const QString typed = m_ui->Text2->text();
    const SignInOutcome outcome
        = signIn(m_ui->Text1->text(), typed, m_run, context, *m_interaction);
    showPasswordBox(typed, outcome.passwordBox);
    if (wentOn)
        setButtonsEnabled(outcome.buttonsEnabled);
    if (outcome.next == SignInNext::EndProgram)
        emit endProgram();
    else if (outcome.next == SignInNext::OpenAddQuestion)
        openAddQuestion(outcome.preselectBank);
}

void Form1::onRegister()
{
    const RegistrationContext context { m_settings, [this] { setButtonsEnabled(false); },
        m_digestInBox };
    const QString typed = m_ui->Text2->text();
    const SignInOutcome outcome = registerAccount(
        m_ui->Text1->text(), typed, m_ui->Combo3->currentText(), m_run, context, *m_interaction);
    showPasswordBox(typed, outcome.passwordBox);
    setButtonsEnabled(outcome.buttonsEnabled);
    if (outcome.next == SignInNext::EndProgram)
        emit endProgram();
}

void Form1::showPasswordBox(const QString &typed, const QString &passwordBox)
{
    // A digest the sign-in put in place of the typed text is sent as it is next time; the typed
    // text left in the box is digested again.
    if (passwordBox != typed)
        m_digestInBox = passwordBox;
    else if (passwordBox != m_digestInBox)
        m_digestInBox.clear();
    m_ui->Text2->setText(passwordBox);
}

void Form1::onLinkClicked(const QString &url)
{
    m_interaction->inform(kUpdateNotice);
    if (!m_interaction->openUrl(url))
        m_interaction->inform(
            QStringLiteral("【打开网页失败】没有找到能打开网页的浏览器，请在浏览器里打开：") + url);
}

void Form1::openAddQuestion(const QString &preselectBank)
{
    if (!m_form11) {
        m_form11 = std::make_unique<Form11>(
            m_settings, m_run, m_ownInteraction ? nullptr : m_interaction);
        connect(m_form11.get(), &Form11::endProgram, this, &Form1::endProgram);
    }
    if (!preselectBank.isEmpty())
        m_form11->setBank(preselectBank);
    m_form11->show();
    hide();
}
