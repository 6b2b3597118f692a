// Form11: the windows it opens (编辑上题, 批量导入, 导出题库, 同步服务器).

#include "form11.h"

#include "data/server_list.h"
#include "export_window.h"
#include "form14.h"
#include "import_window.h"
#include "signin/run_variables.h"
#include "sync_window_opening.h"
#include "ui_form11.h"

Interaction *Form11::dialogsForOpenedWindow() const
{
    return m_ownInteraction ? nullptr : m_interaction;
}

void Form11::connectWindows()
{
    connect(m_ui->Label24, &ClickableLabel::clicked, this, [this] {
        openEditWindow(this, { m_settings, m_run, m_ui->Combo1->currentText(), m_storedOn },
            m_editVariables, dialogsForOpenedWindow());
    });
    connect(m_ui->Label36, &ClickableLabel::clicked, this, [this] {
        const ImportStart start { m_ui->Combo1->currentText(), m_ui->adder->text(),
            m_ui->Combo3->currentText(), tickedType(), m_ui->id2->text() };
        if (const auto id2 = openImportWindow(
                this, m_settings, m_run, start, &m_serverSession, dialogsForOpenedWindow()))
            m_ui->id2->setText(*id2);
    });
    connect(m_ui->exportLabel, &ClickableLabel::clicked, this, [this] {
        const ExportStart start { m_ui->Combo1->currentText(),
            m_run.localOnly ? QString() : chooseServer(m_ui->Combo3->currentText(), m_run.servers),
            m_ui->Combo3->currentText() };
        ExportWindow window(m_settings, start, dialogsForOpenedWindow(), this);
        window.exec();
    });
    // The administrator check is the sync window's opening; its refusal is Form11's message.
    connect(m_ui->Label31, &ClickableLabel::clicked, this, [this] {
        openSyncWindow(this, m_settings, m_run, *m_interaction, dialogsForOpenedWindow());
    });
}
