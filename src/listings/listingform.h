#pragma once
#include <QMap>
#include <QStringList>
#include <QVector>
#include <functional>

#include "archivepanel.h"
#include "platform/contracts/listingeditor.h"

class BoundCheckBox;
class BoundTextBox;
class DataControl;
class LookupCombo;
class OwnerPanel;
class PhotoPanel;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class VisitPanel;
class ZonePanel;
struct GridColumn;
struct ListingFamily;
struct ListingForMatching;

// The tabs every listing editor shows first, in this order; an editor adds its own after them.
struct ListingTabs {
    enum Tab { ListTab, General, Precio, Construido, Propietario, Inmobiliaria };
};

// What tells one listing editor window from another: its names and texts, where its boxes stand, the
// values its save requires and the few habits in which its commands differ.
struct ListingDescription {
    const ListingFamily *family = nullptr; // tables, window and control names, code prefix
    QString caption;                       // design caption of the window
    QString listCaption;                   // caption of the list grid
    QString tabStrip, listTab, listFrame;  // the tab strip, and the caption and frame of its list tab
    QString nuevoToolTip, editarToolTip, imprimirToolTip, examinarToolTip;
    QString report; // what "Imprimir" shows
    QString ownerGridCaption;
    bool headedOwnerColumns = false; // the owner grid's fifteen headed columns
    // The txtFields index of the boxes the common tabs place, by the column each holds: "ClienteId" (the
    // owner), "Aspira", "Precio" and "Comentario".
    struct Box {
        QString column;
        int index;
    };
    QVector<Box> boxes;
    int boxOf(const QString &column) const;
    ArchivePanel::Levels archiveLevels;
    bool levelTwoDeletesAtLoad = false;      // level 2 may delete until its first save or cancel
    bool cancelShowsList = false;            // "Cancelar" re-reads the list and shows its tab
    bool actualizarListsWholeTable = false;  // "Actualizar" lists every type of the table, not only tipoinm
    QStringList deletedWithListing;          // tables whose rows of a listing go with it, besides its owner links
    // A value a save requires, and the tab that shows it. kDepartment stands for the department chosen.
    struct Required {
        QString column;
        ListingTabs::Tab tab;
    };
    QVector<Required> required;
    static const QString kDepartment;
};

// The window every listing editor builds on: the list of the listings handed to it and, over its tabs, the
// current one bound to the main data control, with the owner, zone, visit, archive and photo panels; and
// the commands all listing editors share: a new listing coded with the id the series gives next, editing,
// the save of the listing row and its owner link in one transaction, printing, re-reading, cancelling,
// deleting in one transaction and the matching against the interest profiles. An editor adds its own tabs
// and, through the hooks, the rows and values that only it keeps.
class ListingForm : public ListingEditor, protected ListingTabs {
    Q_OBJECT
public:
    DataGrid *listGrid() const override { return m_list; }

protected:
    struct Field {
        int index;
        const char *column;
        const char *label; // UTF-8
    };
    using Rows = QVector<QPair<QString, QWidget *>>;

    ListingForm(const ListingDescription &description, QWidget *parent);
    const ListingDescription &description() const { return m_description; }
    // Adds the command bar and sets the commands for the logged-in employee: called once the tabs stand.
    void finishWindow();

    // ---- building blocks of the tabs (listingformtabs.cpp)
    QWidget *frame(const QString &name);
    // Puts widgets one under the other in a frame, the room left below them.
    static QWidget *stack(QWidget *frame, const QList<QWidget *> &widgets);
    void addTab(QWidget *page, const QString &caption);
    // A box of the txtFields array bound to a column; a column of the listing takes part in the save's check.
    BoundTextBox *boundBox(int index, const QString &column, DataControl *rows, QWidget *parent);
    // A box whose value the editor reads and writes itself.
    QLineEdit *plainBox(int index, QWidget *parent);
    BoundCheckBox *boundCheck(int index, const QString &column, QWidget *parent);
    // Puts a control the editor made itself among the listing's fields: opened while editing, checked by
    // the save when its column is required.
    void addListingField(QWidget *control, const QString &column);
    // Label and control pairs, one per row, each label the buddy of its control.
    QWidget *fieldRows(QWidget *parent, const Rows &rows);
    QWidget *boxRows(QWidget *parent, const QVector<Field> &fields);
    static QFormLayout *formOf(QWidget *rows);
    // The list tab: code, register, nearby, address, orientation, entry, price and currency, then `more`.
    QWidget *listTab(const QVector<GridColumn> &more);
    // The general tab: code, register, nearby, address and orientation, the boxes `before` the
    // department and zone, those `after` them, and a column of check boxes.
    QWidget *generalTab(const QVector<Field> &before, const QVector<Field> &after, const QVector<Field> &checks);
    // Price, currency, business type and the comment box given.
    QWidget *priceRows(QWidget *parent, QWidget *comment);
    DataControl *currencies() const;
    QWidget *boxesTab(const QString &frameName, const QVector<Field> &fields);
    QWidget *propietarioTab();
    QWidget *inmobiliariaTab();
    QWidget *publicidadTab();

    // ---- hooks for what only some editors keep
    // The record move, after the common displays; the id is Null for a listing not stored yet.
    virtual void showOwnValues(const QVariant &inmuebleId) { Q_UNUSED(inmuebleId) }
    virtual void beginOwnRows() {} // "Nuevo", once the listing row is begun
    virtual void editOwnRows() {}  // "Editar"
    // A typed number the save checks before it writes anything.
    struct TypedNumber {
        QLineEdit *box;
        bool ok;
        QString message;
        int tab;
    };
    virtual QVector<TypedNumber> typedNumbers(bool keepEditing) const;
    // Sets the editor's own values of the listing row on it, to be written and checked with the row.
    virtual void putOwnColumns(bool keepEditing) { Q_UNUSED(keepEditing) }
    // What the editor's own input looks like now, to put back should the database refuse the save.
    virtual std::function<void()> keepOwnInput() { return {}; }
    // Writes the editor's own rows in the save's transaction, after the listing row and its owner link.
    virtual void writeOwnRows(qlonglong inmuebleId, bool adding, bool keepEditing)
    {
        Q_UNUSED(inmuebleId) Q_UNUSED(adding) Q_UNUSED(keepEditing)
    }
    virtual void savedStillEditing(qlonglong inmuebleId) { Q_UNUSED(inmuebleId) }
    virtual void addToMatching(ListingForMatching &listing) const { Q_UNUSED(listing) }

    // ---- the save and the state, for the editors
    // Saves the listing in one transaction; with `seguirEditando` the listing stays in editing. False when
    // a check refused it or the database did.
    bool GuardarInmueble(bool seguirEditando);
    bool isSaving() const { return m_saving; }
    void showTab(int tab);
    QTabWidget *tabs() const { return m_tabs; }
    VisitPanel *visit() const { return m_visit; }
    // The current row is a listing stored in the table (not one begun with "Nuevo").
    bool hasStoredRow() const;
    // A column of a stored listing that the user left as it was stored: its value never blocks a save.
    bool storedUntouched(const QString &column) const;
    void onStateChanged() final;
    // The editor's own controls following the state, after the common ones.
    virtual void ownStateChanged() {}
    void onActivated() override;

private:
    void adcMain_MoveComplete();
    void applyLoadRule();
    void enterEditing(bool adding);
    bool refusedWithoutListing();
    bool requiredValuesPresent();
    bool missing(const QString &column) const;
    bool typedNumbersValid(bool keepEditing);
    bool codeFollowsId(qlonglong inmuebleId);
    void writeOwnerLink(qlonglong inmuebleId);
    void requeryShowing(const QVariant &inmuebleId);
    void markRequiredLabels();

    void nuevo();
    void editar();
    void imprimir();
    void actualizar();
    void cancelar();
    void eliminar();
    void BuscarCoincidencias();

    const ListingDescription &m_description;
    qlonglong m_proposedId = 0;
    bool m_saving = false;

    DataControl *m_main;
    DataControl *m_matches;
    QTabWidget *m_tabs;
    DataGrid *m_list = nullptr;
    QLineEdit *m_price = nullptr;
    LookupCombo *m_currencies = nullptr;
    QMap<QString, QWidget *> m_controlOf; // column -> the control that holds it, for the required check
    QMap<QString, QLabel *> m_labelOf;    // column -> its label
    ZonePanel *m_zone = nullptr;
    VisitPanel *m_visit = nullptr;
    OwnerPanel *m_owner = nullptr;
    ArchivePanel *m_archive = nullptr;
    PhotoPanel *m_photo = nullptr;
};
