#pragma once
#include <QString>
#include <QVector>

#include "platform/contracts/clienteditor.h"
#include "platform/editorwindow.h"

class BoundDatePicker;
class BoundTextBox;
class DataCombo;
class DataControl;
class DataGrid;
class QComboBox;
class QLabel;
class QTabWidget;

// The file of clients: list, search, entry and edit of CLIENTES rows, with the home-phone check, and
// the door to each client's interest profile.
class frmMantClientes : public EditorWindow, public ClientEditor {
    Q_OBJECT
public:
    explicit frmMantClientes(QWidget *parent = nullptr);

    static constexpr int kFieldCount = 25;
    static const QString kDesignQuery;

    void showClients(const QString &sql, const QVariantList &values = {}) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onStateChanged() override;

private:
    enum Command { Nuevo = 0, Editar, Guardar, Imprimir, Buscar, Actualizar, Cancelar, Busca, Cerrar };

    void buildLayout();
    void loadLists();
    QWidget *fieldsPage(const QString &frameName, const QVector<int> &before, const QString &addressFrame,
                        const QString &addressCaption, const QVector<int> &address, const QVector<int> &after);
    class QGridLayout *fieldGrid(const QVector<int> &fields);

    void nuevo();
    void editar();
    bool guardar();
    void buscar();
    void cancelar();
    void busca();
    bool requery();
    void restoreRecordSource(const QString &sql, const QVariantList &params);

    void adcClientes_MoveComplete();
    // The first box or combo, in the order they are checked, that lacks a required value; none: null.
    QWidget *firstMissingValue() const;

    DataControl *adcClientes;
    DataControl *adcOrigenes;
    DataControl *adcEmpleados;
    QTabWidget *sstAltasClientes;
    DataGrid *dtgClientes;
    BoundTextBox *txtFields[kFieldCount];
    QLabel *lblLabels[kFieldCount];
    DataCombo *dtcOrigenes;
    DataCombo *dtcEmpleados;
    QComboBox *cboPrioridad;
    BoundDatePicker *dtpFecIngreso;
    BoundDatePicker *dtpFecUltContacto;
};
