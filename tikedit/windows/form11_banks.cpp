// Form11: the administrators' 删除选定题库及题目, 仅删除选定题库的题目 and 重置题号顺序, and
// 题目统计↓ for everyone.

#include "form11.h"

#include "banks/bank_deletion.h"
#include "banks/maintenance_scope.h"
#include "banks/question_counts.h"
#include "banks/renumbering.h"
#include "data/server_list.h"
#include "signin/run_variables.h"
#include "ui_form11.h"

#include <QCoreApplication>

namespace {

const QColor kCountingColour(192, 192, 255);
const QColor kCountedColour(0, 0, 255);

// The label's colour comes from a style sheet (the form gives it one), which a palette would not
// override.
void setTextColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

} // namespace

void Form11::connectMaintenance()
{
    connect(m_ui->Command2, &QPushButton::clicked, this,
        [this] { (void)runMaintenance(deleteBankAndQuestions); });
    connect(m_ui->Command3, &QPushButton::clicked, this,
        [this] { (void)runMaintenance(deleteQuestionsOnly); });
    connect(m_ui->Command4, &QPushButton::clicked, this, [this] {
        const MaintenanceEnd end = runMaintenance(renumberQuestions);
        if (end == MaintenanceEnd::Done || end == MaintenanceEnd::Failed)
            enableButtons();
    });
    connect(m_ui->Label32, &ClickableLabel::clicked, this, &Form11::showQuestionCounts);
}

// A local-only session never names a server, whatever the server box says.
MaintenanceScope Form11::maintenanceScope(const QString &server) const
{
    return MaintenanceScope {
        m_settings,
        m_ui->Combo1->currentText(),
        m_run.localOnly ? std::nullopt : std::optional<QString>(server),
        MaintenanceWindow::AddQuestion,
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
    };
}

MaintenanceEnd Form11::runMaintenance(
    MaintenanceEnd (*command)(const MaintenanceScope &, Interaction &))
{
    const QString server = chooseServer(m_ui->Combo3->currentText(), m_run.servers);
    const MaintenanceEnd end = command(maintenanceScope(server), *m_interaction);
    // The server box's choice becomes the window's server once the user went ahead (a refused
    // bank or a No leaves it), so a count afterwards asks the server that was just changed.
    if (!m_run.localOnly && (end == MaintenanceEnd::Done || end == MaintenanceEnd::Failed))
        m_variables.download = server;
    return end;
}

// Counts on the window's server as it stands: the server box is not read here.
void Form11::showQuestionCounts()
{
    m_ui->Label32->setEnabled(false);
    setTextColour(m_ui->Label32, kCountingColour);
    (void)countQuestions(maintenanceScope(m_variables.download), *m_interaction,
        [this] { setTextColour(m_ui->Label32, kCountedColour); });
    m_ui->Label32->setEnabled(true);
}
