#pragma once
#include <QDate>
#include <QMap>
#include <QStringList>

#include "listingcommands.h"
#include "platform/contracts/listingeditor.h"

class ArchivePanel;
class BoundCheckBox;
class BoundTextBox;
class DataCombo;
class DataControl;
class LookupCombo;
class OwnerPanel;
class PhotoPanel;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class TwoListPicker;
class VisitPanel;
class ZonePanel;
struct DwellingVariant;

// The editor of houses or apartments, plain or with a bank loan (frmMantCasas, frmMantCasasBHU,
// frmMantAptos, frmMantAptosBHU): the list of the listings handed to it and, over nine tabs, the current
// one with its owner, zone, price, bank loan, rooms, comforts, services, archive history and photo.
class DwellingEditor : public ListingEditor {
    Q_OBJECT
public:
    explicit DwellingEditor(const DwellingVariant &variant, QWidget *parent = nullptr);

    DataGrid *listGrid() const override { return m_list; }

protected:
    void discardInput() override;
    void onStateChanged() override;
    void onActivated() override;

private:
    enum Tab { ListTab, General, Precio, Construido, Propietario, Inmobiliaria, Comodidades, Servicios, Publicidad };
    enum ListIndex { ServiciosList = 0, ComodidadesList = 1 };

    // ---- the window (dwellingtabs.cpp)
    void buildWindow();
    QWidget *buildListTab();
    QWidget *buildGeneralTab();
    QWidget *buildPrecioTab();
    QWidget *buildBankFrame(QWidget *parent, DataControl *currencies);
    QWidget *buildConstruidoTab();
    QWidget *buildPropietarioTab();
    QWidget *buildInmobiliariaTab();
    QWidget *buildComodidadesTab();
    QWidget *buildServiciosTab();
    QWidget *buildPublicidadTab();
    QWidget *frame(const QString &name);
    BoundTextBox *boundBox(int index, const QString &column, DataControl *rows, QWidget *parent);
    QLineEdit *plainBox(int index, QWidget *parent);
    BoundCheckBox *boundCheck(int index, const QString &column, QWidget *parent);
    LookupCombo *lookup(const QString &combo, const QString &dataControl, const QString &sql, const QString &listField,
                        const QString &boundColumn, DataControl *rows, const QString &dataField, QWidget *parent);
    TwoListPicker *amenityPicker(QWidget *parent, ListIndex list);
    QWidget *fieldRows(QWidget *parent, const QVector<QPair<QString, QWidget *>> &rows);
    static QFormLayout *formOf(QWidget *rows);
    void markRequiredLabels();

    // ---- commands
    void nuevo();
    void editar();
    bool GuardarInmueble(bool seguirEditando);
    void imprimir();
    void actualizar();
    void cancelar();
    void eliminar();
    void BuscarCoincidencias();

    // ---- the save's parts
    bool requiredValuesPresent();
    bool typedNumbersValid(bool roomsToo);
    bool codeFollowsId(qlonglong inmuebleId);
    void writeOwnerLink(qlonglong inmuebleId);
    void writeBankRow(qlonglong inmuebleId, bool newListing);
    bool loanDataEntered() const;
    void writeUnboundColumns(qlonglong inmuebleId);
    // The tab "Comodidades" boxes that no data control holds, kept across a refused save.
    struct UnboundInput {
        QStringList texts;
        bool carPort = false;
        bool visitDateOpen = false;
        QDate visitDate;
    };
    UnboundInput unboundInput() const;
    void restoreUnbound(const UnboundInput &input);
    bool hasStoredRow() const;
    bool refusedWithoutListing();
    void showTab(int tab);
    void requeryShowing(const QVariant &inmuebleId);

    // ---- events
    void adcMain_MoveComplete();
    void tabChanged(int tab);
    void loadAmenities();
    void setArrowsEnabled(bool enabled);
    void enterEditing(bool adding);
    void applyLoadRule();

    const DwellingVariant &m_variant;
    // The listing whose comforts and services are shown and changed; 0 for none (a listing not stored yet).
    qlonglong m_inmuebleIdActual = 0;
    qlonglong m_proposedId = 0;
    bool m_saving = false;
    EditingCommands m_editingCommands;

    DataControl *m_main;
    DataControl *m_bank = nullptr;
    DataControl *m_matches;
    DataControl *m_comforts;
    DataControl *m_services;
    QTabWidget *m_tabs;
    DataGrid *m_list;
    QMap<int, QLineEdit *> txtFields;
    QMap<int, QCheckBox *> chkFields;
    QMap<QString, QWidget *> m_controlOf; // column -> the control that holds it, for the required check
    QMap<QString, QLabel *> m_labelOf;    // column -> its label
    ZonePanel *m_zone;
    VisitPanel *m_visit;
    OwnerPanel *m_owner;
    ArchivePanel *m_archive;
    PhotoPanel *m_photo;
    DataCombo *dtcMonedaBhu = nullptr;
    TwoListPicker *m_amenities[2] = {};
};
