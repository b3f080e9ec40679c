#pragma once
#include <QWidget>

// Stands in for a window whose module is not built into the program: it shows its name and that it is
// not available yet, so that a menu entry leading to it still opens something instead of failing.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderWindow(const QString &name, QWidget *parent = nullptr);
};
