#pragma once
#include "platform/editorwindow.h"

// Which commands of a listing editor the logged-in employee may use, by access level: level 1 only prints
// and re-reads the list; levels 2, 3 and 5 enter and edit ("Editar" and "Eliminar" need a listing to act
// on); any other level leaves the buttons as they are. Listings are deleted from level 3 on, and from level 2
// with levelTwoDeletes (the shop and land editors when they load). "Clientes" and "Cerrar" are never touched.
class ListingCommandRule {
public:
    explicit ListingCommandRule(bool levelTwoDeletes = false) : m_levelTwoDeletes(levelTwoDeletes) {}
    EditorWindow::Rule operator()(long level, int index) const;

private:
    bool m_levelTwoDeletes;
};
