#pragma once

#include <QLabel>

// A label used as a command, in both programs: it reports clicks with the left button. A
// double-click counts as one click, as the platform's labels report it, so a switch is not
// flipped back at once.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_endsDoubleClick = false;
};
