#pragma once
#include "platform/editorwindow.h"

#include "platform/widgets/twolistpicker.h"
#include "search/searchquery.h"

class DataCombo;
class DataControl;
class LookupCombo;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// The listing search wizard: criteria on four tabs, each switched on by its check box, which enables the
// controls that hold its value; "Comenzar" shows the listings found, browse-only, in the editor of the
// chosen type. The criteria stay as the user left them between searches.
class frmBusquedaPropiedades : public EditorWindow {
    Q_OBJECT
public:
    explicit frmBusquedaPropiedades(QWidget *parent = nullptr);

    // The criteria as the controls hold them now.
    SearchCriteria criteria() const;

private:
    enum Command { Finalizar, Anterior, Siguiente, Comenzar };

    QWidget *buildGeneralTab();
    QWidget *buildUbicacionTab();
    QWidget *buildListTab(const QString &frame, TwoListPicker *picker, QRadioButton *(&options)[2],
                          const QString &optionArray, const QString &all, const QString &any);
    // One of the three lists of chosen entries ("3 - Piscina"), kept by the window only.
    TwoListPicker *criteriaList(DataControl *catalogue, const QString &idColumn, const TwoListPicker::Names &names,
                                const QString &nothingToRemove);
    // A criterion's check box and the controls that its tick enables.
    QCheckBox *criterion(QWidget *parent, const char *name, const QString &caption, QList<QWidget *> governed);
    QLineEdit *valueBox(QWidget *parent, const char *name, const QString &text, const QString &label);
    LookupCombo *lookup(QWidget *parent, const char *combo, const char *dataControl, const QString &sql,
                        const char *listField, const char *boundColumn, const QString &label);

    void dtcTipoInm_Change();
    void moveToTab(int tab);
    void followTab();
    void cmdComenzar_Click();

    QTabWidget *sstBusquedas = nullptr;
    QRadioButton *optEstado[2] = {};
    QRadioButton *optMasDatosComodidades[2] = {};
    QRadioButton *optMasDatosServicios[2] = {};

    QCheckBox *chkCodigo, *chkVistaPor, *chkPromotor, *chkTipoNeg, *chkTipoInm;
    QCheckBox *chkDormitorios, *chkBanios, *chkGaraje, *chkCochera, *chkGarajeOCochera;
    QCheckBox *chkPrecioDesde, *chkPrecioHasta, *chkCuotaHasta;
    QCheckBox *chkDireccion, *chkDepartamento, *chkZonas;
    QLineEdit *txtCodigo, *txtDormitorios, *txtBanios, *txtGarajes;
    QLineEdit *txtPrecioDesde, *txtPrecioHasta, *txtCuotaHasta, *txtDireccion;
    LookupCombo *dtcTipoInm, *dtcVistaPor, *dtcPromotores, *dtcTipoNeg, *dtcMonedas, *dtcDepartamentos;
    QGroupBox *fraCaracteristicas = nullptr;

    DataControl *adcZonas, *adcComodidades, *adcServicios;
    TwoListPicker *m_zonas, *m_comodidades, *m_servicios;
};
