#pragma once

#include "authoring/editing_aids.h"
#include "authoring/flagged_pictures.h"
#include "authoring/pasted_question_parser.h"

#include <QHash>
#include <QObject>
#include <QSize>

#include <array>
#include <functional>

class Interaction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The pictures of both question windows' designs; before their setupUi.
void loadWindowResources();

// The controls the add-question and the edit window share, found by their common object names:
// the boxes with their fill colours, the type boxes, the option labels, the picture slots, the
// double-clicks, the top switch and the commands that work alike in both. Each window keeps its
// own commands and what it does when a type is ticked.
class QuestionForm : public QObject
{
public:
    // window: the question window after its setupUi; it owns the form. kind: which window, for
    // the parser, the markers and the "如图" options. interaction: the window's dialogs.
    QuestionForm(QWidget *window, PasteWindow kind, Interaction &interaction);

    QCheckBox *typeBox(int index) const { return m_typeBoxes.at(index); }
    QPlainTextEdit *optionBox(int index) const { return m_optionBoxes.at(index); }
    QCheckBox *pictureFlag(int slot) const;
    QLineEdit *picturePath(int slot) const;
    QLabel *picturePreview(int slot) const;

    // The ticked type box, QuestionType::None when none is ticked.
    QuestionType tickedType() const;
    // The picture flags and path boxes, in the order of kPictureSlots.
    std::array<PictureChoice, 8> pictureChoices() const;
    EditableBoxes readBoxes() const;
    void writeBoxes(const EditableBoxes &boxes);

    // Runs action when the widget (a line box, or a text box's viewport) is double-clicked.
    void onDoubleClick(QWidget *widget, std::function<void()> action);

    // ticked(index) runs when the type box index becomes ticked.
    void connectTypeBoxes(std::function<void(int)> ticked);
    // A type box was ticked: the other type boxes and the picture flags of question and options
    // are unticked.
    void untickOthers(int typeIndex);
    // 提交 or 保存编辑 starts: the option labels lose their marking.
    void resetOptionLabels();

    // The window as large as its contents, as far as the screen allows.
    QSize fittedSize() const;

    // The double-click on the question box parses the clipboard; the top switch, the option
    // labels, 答案(all), the difficulty (label and double-click), the templates 题目：(Save+) and
    // 参考条款：(Save), [重置] and “如图A” work alike in both windows. timu0save, why0save: the
    // window's templates, kept by reference.
    void connectSharedCommands(QString &timu0save, QString &why0save);
    // The flags, 截屏 buttons and the option paths' double-click. senum: the window's picture
    // counter, kept by reference.
    void connectPictureSlots(const QString &homeFolder, int &senum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pasteQuestion();
    void markOption(int index);
    void switchOnTop();
    void writeMarker(int slot);
    void capture(int slot);

    QWidget *m_window;
    PasteWindow m_kind;
    Interaction &m_interaction;
    QPlainTextEdit *m_timu;
    QLineEdit *m_answer;
    QLineEdit *m_nandu;
    QPlainTextEdit *m_why0;
    std::array<QCheckBox *, 5> m_typeBoxes;
    std::array<QPlainTextEdit *, 6> m_optionBoxes;
    std::array<QLabel *, 6> m_optionLabels;
    QString m_homeFolder;
    int *m_senum = nullptr;
    bool m_onTop = false;
    QHash<QObject *, std::function<void()>> m_doubleClicks;
};
