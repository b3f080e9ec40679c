#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// Tells when a window becomes the active one again after the user worked in another window of the
// program: the first activation, and every return from another window. Message boxes, input boxes and
// file dialogs do not count as leaving the window.
class ActivationWatch : public QObject {
    Q_OBJECT
public:
    explicit ActivationWatch(QWidget *window);

signals:
    void returned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_away = true;
};
