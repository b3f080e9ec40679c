#pragma once
#include <QList>
#include <functional>
#include <QWidget>

#include "profilestatement.h"

class BoundCheckBox;
class BoundTextBox;
class DataCombo;
class DataControl;
class DataGrid;
class QCheckBox;
class QPushButton;
class QTabWidget;

// The interest profile of one client (an INTERESADOS row), the zones, comforts and services he wants,
// and the matching of the profile against the current listings.
class frmMantInteresados : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int clienteid READ clienteid WRITE setClienteid)
public:
    explicit frmMantInteresados(QWidget *parent = nullptr);

    int clienteid() const { return m_clienteid; }
    void setClienteid(int id) { m_clienteid = id; }

    // The command bar; the client editor calls it with 0 to begin a profile.
    Q_INVOKABLE void cmdMenu_Click(int Index);

    // What the window shows now, as the matching reads it.
    ProfileWishes wishes() const;

private:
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
    void showMatches(const ProfileStatement &statement);

    void adcInteresados_MoveComplete();
    void CargarComodidades();
    void CargarServicios();
    void CargarZonas();
    void loadChosen(DataControl *chosen, const QString &sqlBeforeClient);
    void pointWriters();
    void dtcDepartamentos_Change();
    void chkZonas_Click();
    void cmdAgregarZona_Click();
    void cmdQuitarZona_Click();
    void cmdRightOne_Click(int index);
    void cmdLeftOne_Click(int index);

    QList<QWidget *> inputs() const;
    QList<QWidget *> listButtons() const;
    void setEnabled(const QList<QWidget *> &widgets, bool enabled);
    void setCommandsEnabled(std::initializer_list<int> indexes, bool enabled);
    static QList<long> idsOf(DataControl *chosen, const QString &column);
    void guarded(const std::function<void()> &action);

    int m_clienteid = 0;

    DataControl *adcInteresados;
    DataControl *adcTiposInmuebles;
    DataControl *adcTiposNegocios;
    DataControl *adcMonedas;
    DataControl *adcDepartamentos;
    DataControl *adcZonas;
    DataControl *adcComodidades;
    DataControl *adcServicios;
    DataControl *adcInmueblesComodidades;
    DataControl *adcInmueblesServicios;
    DataControl *adcCoincidencias;
    DataControl *rsZonasSeleccionadas;
    DataControl *rsComodidadesSeleccionadas;
    DataControl *rsServiciosSeleccionados;

    QTabWidget *sstApartamentos;
    DataCombo *dtcTipoInm;
    BoundCheckBox *chkFields[11];
    DataCombo *dtcDepartamentos;
    DataGrid *dtgZonas;
    DataGrid *dtgZonasSeleccionadas;
    QCheckBox *chkZonas;
    QPushButton *cmdAgregarZona;
    QPushButton *cmdQuitarZona;
    DataCombo *dtcTiposNegocios;
    DataCombo *dtcMonedas;
    BoundTextBox *txtPrecioDesde;
    BoundTextBox *txtPrecioHasta;
    BoundTextBox *txtDormitorios;
    BoundTextBox *txtBanios;
    BoundTextBox *txtGarajes;
    DataGrid *dtgComodidades;
    DataGrid *dtgComodidadesSeleccionadas;
    DataGrid *dtgServicios;
    DataGrid *dtgServiciosSeleccionados;
    QPushButton *cmdRightOne[2];
    QPushButton *cmdLeftOne[2];
    QPushButton *cmdMenu[9] = {};
};
