#pragma once
#include <QList>

#include "platform/editorwindow.h"
#include "platform/widgets/twolistpicker.h"

#include "profilestatement.h"

class BoundCheckBox;
class BoundTextBox;
class DataCombo;
class DataControl;
class DepartmentZoneFilter;
class LinkTableStore;
class QCheckBox;
class QPushButton;
class QTabWidget;

// The interest profile of one client (an INTERESADOS row), the zones, comforts and services he wants,
// and the matching of the profile against the current listings.
class frmMantInteresados : public EditorWindow {
    Q_OBJECT
    Q_PROPERTY(int clienteid READ clienteid)
public:
    explicit frmMantInteresados(QWidget *parent = nullptr);

    int clienteid() const { return m_clienteid; }
    // Shows the profile of a client, beginning one when he has none. Input pending for the previous client
    // is not dropped without asking; false when the user keeps it.
    bool mostrarPerfilDe(qlonglong clienteId);

protected:

private:
    // What the window shows now, as the matching reads it.
    ProfileWishes wishes() const;

    enum Command { Nuevo = 0, Editar = 1, Guardar = 2, Buscar = 4, Actualizar = 5, Cancelar = 6, Eliminar = 7,
                   Cerrar = 8 };
    enum ListIndex { Servicios = 0, Comodidades = 1 };

    void buildLayout();
    QWidget *buildGeneralTab();
    QWidget *buildPrecioTab();
    QWidget *buildComodidadesTab();
    QWidget *buildServiciosTab();
    void loadLists();

    void nuevo();
    void editar();
    void guardar();
    void cancelar();
    void eliminar();
    bool validateTypedNumbers();
    void storeTypedNumbers();
    void BuscarInmuebles();

    void adcInteresados_MoveComplete();
    void CargarListas();
    void chkZonas_Click();

    // One wanted list: the catalogue, the client's items in their link table, and the picker between.
    TwoListPicker *wantedPicker(QWidget *parent, DataControl *catalogue, const QString &catalogueTable,
                                const QString &idColumn, const QString &linkTable, const QString &chosenRows, const TwoListPicker::Names &names,
                                const QString &alreadyAdded, const QString &removeQuestion,
                                const QString &nothingToRemove = QString());

    QList<QWidget *> inputs() const;
    QList<QWidget *> listButtons() const;
    void setEnabled(const QList<QWidget *> &widgets, bool enabled);

    int m_clienteid = 0;

    DataControl *adcInteresados;
    DataControl *adcTiposInmuebles;
    DataControl *adcTiposNegocios;
    DataControl *adcMonedas;
    DataControl *adcDepartamentos;
    DataControl *adcZonas;
    DataControl *adcCoincidencias;
    DataControl *adcComodidades;
    DataControl *adcServicios;
    TwoListPicker *m_zonas = nullptr;
    TwoListPicker *m_wanted[2] = {};
    DepartmentZoneFilter *m_zoneFilter = nullptr;

    QTabWidget *sstApartamentos;
    DataCombo *dtcTipoInm;
    BoundCheckBox *chkFields[11];
    DataCombo *dtcDepartamentos;
    QWidget *dtgZonas;
    QCheckBox *chkZonas;
    DataCombo *dtcTiposNegocios;
    DataCombo *dtcMonedas;
    BoundTextBox *txtPrecioDesde;
    BoundTextBox *txtPrecioHasta;
    BoundTextBox *txtDormitorios;
    BoundTextBox *txtBanios;
    BoundTextBox *txtGarajes;
};
