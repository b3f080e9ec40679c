#pragma once
#include <QList>
#include <QWidget>
#include <functional>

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
    void rereadLists();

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

    // The comfort and the service list work alike; the index of their ">" and "<" buttons picks one.
    struct WantedList {
        DataControl *all = nullptr;    // every item that can be chosen
        DataControl *chosen = nullptr; // the client's items with their descriptions
        DataControl *writer = nullptr; // adds and deletes the client's rows
        QString table;                 // BUSCACOMODIDADES, BUSCASERVICIOS
        QString column;                // ComodidadId, ServicioId
        QString chosenSql;             // the client's items, the client bound as ?
        QString alreadyAdded;
        QString removeQuestion;        // followed by the item's description and " ?"
        QPushButton *add = nullptr;
        QPushButton *remove = nullptr;
    };
    QWidget *wantedPicker(QWidget *parent, ListIndex index, const QString &allGrid, const QString &allCaption,
                          const QString &chosenGrid, const QString &chosenCaption);
    void loadWanted(const WantedList &list) { loadChosen(list.chosen, list.chosenSql); }

    QList<QWidget *> inputs() const;
    QList<QWidget *> listButtons() const;
    void setEnabled(const QList<QWidget *> &widgets, bool enabled);
    void setCommandsEnabled(std::initializer_list<int> indexes, bool enabled);
    static QList<long> idsOf(DataControl *chosen, const QString &column);

    int m_clienteid = 0;

    DataControl *adcInteresados;
    DataControl *adcTiposInmuebles;
    DataControl *adcTiposNegocios;
    DataControl *adcMonedas;
    DataControl *adcDepartamentos;
    DataControl *adcZonas;
    DataControl *adcCoincidencias;
    DataControl *rsZonasSeleccionadas;
    WantedList m_wanted[2];

    QTabWidget *sstApartamentos;
    DataCombo *dtcTipoInm;
    BoundCheckBox *chkFields[11];
    DataCombo *dtcDepartamentos;
    DataGrid *dtgZonas;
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
    QPushButton *cmdMenu[9] = {};
};
