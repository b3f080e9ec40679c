#pragma once
#include <QWidget>

// Stands in for a window whose module is not built into the program: it only shows its name, so that
// a menu entry leading to it still opens something instead of failing.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderWindow(const QString &name, QWidget *parent = nullptr);
};
