#pragma once
#include <QString>
#include <QVariantList>

// What the listing editors ask of the client editor: to be shown (an owner is added there) and to list
// the clients that a listing's matching found.
class ClientEditor {
public:
    virtual ~ClientEditor() = default;
    // Lists the rows of a statement over CLIENTES (values bound to its '?') and shows the first.
    virtual void showClients(const QString &sql, const QVariantList &values = {}) = 0;
    // The client editor, shown modeless and loaded when needed.
    static ClientEditor *show();
};
