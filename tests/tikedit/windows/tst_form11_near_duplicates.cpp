#include "data/settings.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/form11.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,5004");

} // namespace

// The add-question window shows a similar question in a line under the question box.
class Form11NearDuplicatesTest : public QObject
{
    Q_OBJECT

private slots:
    void similarQuestionLineUnderTheQuestion();

private:
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }
    void typeQuestion(const QString &question)
    {
        child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("初中物理"));
        child<QComboBox>("Combo3")->setCurrentText(kServer);
        child<QPlainTextEdit>("timu")->setPlainText(question);
        child<QPlainTextEdit>("SA")->setPlainText(QStringLiteral("49 N"));
        child<QPlainTextEdit>("SB")->setPlainText(QStringLiteral("5 N"));
        child<QLineEdit>("answer")->setText(QStringLiteral("A"));
    }

    std::unique_ptr<Form11> m_window;
};

void Form11NearDuplicatesTest::similarQuestionLineUnderTheQuestion()
{
    SqliteHome home;
    Settings settings = home.settings();
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    QVERIFY(home.createServer(kServer));
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("张三");
    run.online1 = 0;
    ScriptedInteraction dialogs;
    m_window = std::make_unique<Form11>(settings, run, &dialogs);
    m_window->show();

    typeQuestion(QStringLiteral("一个物体的质量是5千克，它受到的重力约为多少牛？（g取9.8N/kg）"));
    dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("similarNote")));

    typeQuestion(QStringLiteral("一个物体的质量是6千克，它受到的重力约为多少牛？（g取9.8N/kg）"));
    dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QLabel *line = child<QLabel>("similarNote");
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().startsWith(
                 QStringLiteral("相似的题：题库【初中物理】序号 1 的题“一个物体的质量是5千克")),
        qPrintable(line->text()));
    // The line sits right under the question box, once the layout took it in.
    QApplication::processEvents();
    QPlainTextEdit *timu = child<QPlainTextEdit>("timu");
    const QPoint under = timu->mapTo(m_window.get(), QPoint(0, timu->height()));
    QVERIFY(line->mapTo(m_window.get(), QPoint(0, 0)).y() >= under.y());
    QVERIFY(line->mapTo(m_window.get(), QPoint(0, 0)).y() < under.y() + 20);
    if (const QString folder = qEnvironmentVariable("QUELVO_SCREENSHOTS"); !folder.isEmpty())
        m_window->grab().save(folder + QStringLiteral("/tikedit-similar-note.png"));

    // The next submit without a similar question takes the line away.
    typeQuestion(QStringLiteral("声音在真空中能不能传播？请说明理由并举出一个生活中的例子。"));
    dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(!line->isVisible());
    QVERIFY(dialogs.allAnswered());
    m_window.reset();
}

QTEST_MAIN(Form11NearDuplicatesTest)
#include "tst_form11_near_duplicates.moc"
