#include "clienteditor.h"

#include <QWidget>
#include <stdexcept>

#include "platform/windows.h"

ClientEditor *ClientEditor::show()
{
    auto *editor = dynamic_cast<ClientEditor *>(Windows::show(QStringLiteral("frmMantClientes")));
    if (!editor)
        throw std::logic_error("frmMantClientes is not a client editor");
    return editor;
}
