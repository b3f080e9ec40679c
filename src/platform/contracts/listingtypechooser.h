#pragma once
#include <QString>

#include "platform/editorwindow.h"

// The small window in which the user picks a listing type: "Mantenimiento" opens the editor of the type,
// "Reporte" shows its printed list. The main window opens it in either mode.
class ListingTypeChooser : public EditorWindow {
    Q_OBJECT
public:
    // The mode, compared exactly: "Mantenimiento" or "Reporte".
    QString tipo;
    // Shows the chooser (loading it when needed) in a mode.
    static void open(const QString &tipo);

protected:
    using EditorWindow::EditorWindow;
};
