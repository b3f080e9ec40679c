#pragma once
#include <QMap>
#include <QString>
#include <QVector>

#include "platform/datagrid.h"
#include "platform/editorwindow.h"

class BoundTextBox;
class DataCombo;
class DataControl;
class QFormLayout;
class QLabel;

// Browsing, adding and editing the rows of one table: a grid of the rows, the current row in bound
// fields, and a row of command buttons. Rows change only through the data control `adcDatos`, and only
// "Guardar" writes, after the subclass's check.
class MaintenanceWindow : public EditorWindow {
    Q_OBJECT
public:
    enum class Command { Nuevo, Editar, Guardar, Imprimir, Buscar, Actualizar, Cancelar, Cerrar };

    DataControl *datos() const { return m_datos; }

protected:
    struct CommandButton {
        int index;
        Command command;
        QString caption;
        QString toolTip;
    };

    MaintenanceWindow(const QString &name, const QString &designCaption, QWidget *parent = nullptr);

    // Building, called by the subclass's constructor in this order.
    void setList(const QString &listSql, const QString &baseTable, const QString &keyColumn);
    void setGrid(const QString &caption, const QVector<GridColumn> &columns);
    // A text box txtFields_<index> bound to a column, with its label lblLabels_<index>.
    BoundTextBox *addField(int index, const QString &column, const QString &label, int maxLength,
                           bool editable = true);
    // A data combo over the rows of a data control of its own, writing the chosen row's bound column into
    // a column of the current row; enabled and disabled together with the fields.
    struct Lookup {
        QString dataControl;  // adcDepartamentos
        QString rowSource;    // its query
        QString combo;        // dtcDepartamentos
        int labelIndex;       // lblLabels_<index>
        QString label;
        QString listField;    // shown
        QString boundColumn;  // kept
        QString dataField;    // of adcDatos
    };
    DataCombo *addLookup(const Lookup &lookup);
    void addNote(QLabel *note); // a plain line under the fields
    void setButtons(const QVector<CommandButton> &buttons);
    // Reads the list for the first time; a failure is reported and the window stays usable.
    void openList();

    BoundTextBox *field(int index) const { return m_fields.value(index); }

    enum class Verdict { Write, Discard, Keep };
    // Decides whether the pending row may be written. Discard and Keep show their own message; Keep
    // leaves the row pending so that the user can correct it.
    virtual Verdict checkRow() = 0;
    // Last changes to the row right before it is written, and their undoing when the write fails.
    virtual void beforeWrite() {}
    virtual void afterFailedWrite() {}
    // Commands only some windows have.
    virtual void imprimir() {}
    virtual void buscar() {}

    // Runs the data control's query again; reports a failure and returns false.
    bool requery();

    void discardOwnInput() override;

private:
    enum class SaveResult { Written, Discarded, Kept };
    void nuevo();
    void editar();
    SaveResult guardar();
    void actualizar();
    void cancelar();

    DataControl *m_datos;
    DataGrid *m_grid;
    QFormLayout *m_form;
    QString m_listSql;
    QMap<int, BoundTextBox *> m_fields;
    QList<class Binding *> m_bindings;
};
