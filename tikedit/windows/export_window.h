#pragma once

#include <QDialog>

#include <memory>

class CancellableWork;
class Interaction;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct Settings;

// Where the export window reads from: the local database, and the add-question window's server
// when the session has one.
struct ExportStart
{
    QString bank; // Combo1
    QString serverAddress; // empty in a local-only session
    QString serverCaption; // as Combo3 shows it
};

// "导出题库": a bank of the local database or the current server, written as a Word paper
// (校对稿 or 试卷 + 答案), Moodle XML or GIFT, with a bar and 取消 for large banks.
class ExportWindow : public QDialog
{
    Q_OBJECT

public:
    ExportWindow(const Settings &settings, const ExportStart &start,
        Interaction *interaction = nullptr, QWidget *parent = nullptr);
    ~ExportWindow() override;

    void reject() override;

private:
    void chooseFile();
    void followFormat();
    void exportBank();

    const Settings &m_settings;
    ExportStart m_start;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction = nullptr;
    QComboBox *m_bank = nullptr;
    QComboBox *m_source = nullptr;
    QComboBox *m_format = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_bar = nullptr;
    std::unique_ptr<CancellableWork> m_work;
};
