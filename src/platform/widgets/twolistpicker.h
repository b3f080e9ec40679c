#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class DataControl;
class DataGrid;
class DataList;
class QHBoxLayout;
class QListWidget;
class QPushButton;

// One item of a catalogue (a comfort, a service, a zone).
struct PickedItem {
    qlonglong id = 0;
    QString description;
};

// Where the chosen items of a two-list picker are kept, and the view that shows them.
class PickerStore {
public:
    virtual ~PickerStore() = default;
    virtual QWidget *createView(QWidget *parent, const QString &name, const QString &caption) = 0;
    virtual void reload() = 0;
    virtual QList<qlonglong> ids() const = 0;
    // The item highlighted in the view, if any.
    virtual bool current(PickedItem *item) const = 0;
    // False when the item cannot be kept now (a link table without an owner yet).
    virtual bool add(const PickedItem &item) = 0;
    virtual void remove(const PickedItem &item) = 0;
    bool contains(qlonglong id) const { return ids().contains(id); }
    bool isEmpty() const { return ids().isEmpty(); }
};

// Chosen items as rows of a link table: one row per owner and item, written at once on the shared
// connection. The view is a grid of the items' descriptions in Spanish order.
class LinkTableStore : public PickerStore {
public:
    struct Table {
        QString table;         // CASASCOMODIDADESSERVICIOS, BUSCAZONAS...
        QString ownerColumn;   // InmuebleId, ClienteId
        QString itemColumn;    // ComSerId, ZonaId
        QString kindColumn;    // TipComSer, or empty
        QString kind;          // "C", "S"
        QString catalogue;     // COMODIDADES
        QString catalogueId;   // ComodidadId
    };
    LinkTableStore(const Table &table, QObject *owner);
    // The owner whose items are shown and changed; below 1 there is none: the list is empty and nothing is
    // written.
    void setOwner(qlonglong owner);
    qlonglong owner() const { return m_owner; }
    DataControl *rows() const { return m_rows; }

    QWidget *createView(QWidget *parent, const QString &name, const QString &caption) override;
    void reload() override;
    QList<qlonglong> ids() const override;
    bool current(PickedItem *item) const override;
    bool add(const PickedItem &item) override;
    void remove(const PickedItem &item) override;

private:
    QString ownerCondition() const;
    Table m_table;
    DataControl *m_rows;
    qlonglong m_owner = 0;
};

// Chosen items kept by the window only, shown as "id - description" entries of a list box.
class MemoryListStore : public PickerStore {
public:
    QWidget *createView(QWidget *parent, const QString &name, const QString &caption) override;
    void reload() override {}
    QList<qlonglong> ids() const override;
    bool current(PickedItem *item) const override;
    bool add(const PickedItem &item) override;
    void remove(const PickedItem &item) override;
    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};

// A catalogue beside the items chosen from it, with ">" to add the catalogue's current item and "<" to
// remove the chosen list's current one. Adding an item already chosen is refused with a message, unless
// there is none (a list of search criteria takes an item twice), also when another user stored it since
// the list was read (the list then shows it); removing may ask first. The window
// enables the arrows; the picker only turns "<" on and off as the list fills and empties.
class TwoListPicker : public QWidget {
    Q_OBJECT
public:
    struct Names {
        QString catalogueView, catalogueCaption;
        QString chosenView, chosenCaption;
        QString addButton, removeButton;
        QString addToolTip, removeToolTip;
        bool catalogueAsList = false; // a data list instead of a grid
        // The catalogue grid and the store's view are built as the picker is first shown, so that a picker
        // on a tab never brought forward costs nothing; the store must keep its items without its view
        // (LinkTableStore), and catalogueView() is null until then.
        bool viewsWhenShown = false;
    };
    struct Texts {
        QString alreadyAdded;    // shown under "Atención"; empty: the item is added again
        QString removeQuestion;  // followed by the description and " ?"; empty: no question
        QString nothingToRemove; // shown under "Atención" when "<" finds no chosen item; empty: silent
    };
    // The catalogue's rows give each item's `idColumn` and `descriptionColumn`. The picker takes the store.
    TwoListPicker(DataControl *catalogue, const QString &idColumn, const QString &descriptionColumn,
                  PickerStore *store, const Names &names, const Texts &texts, QWidget *parent = nullptr);
    ~TwoListPicker() override;

    PickerStore &store() const { return *m_store; }
    QList<qlonglong> chosenIds() const { return m_store->ids(); }
    QWidget *catalogueView() const { return m_catalogueView; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    void setArrowsEnabled(bool enabled);
    void reload();

    void addCurrent();
    void removeCurrent();

signals:
    void changed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCatalogueView();
    void buildChosenView();
    bool catalogueItem(PickedItem *item) const;
    // After an item went in: the chosen list read again, "<" on.
    void showStored();
    DataControl *m_catalogue;
    QString m_idColumn, m_descriptionColumn;
    PickerStore *m_store;
    Names m_names;
    Texts m_texts;
    QHBoxLayout *m_row;
    DataList *m_catalogueList = nullptr;
    QWidget *m_catalogueView = nullptr;
    QWidget *m_chosenView = nullptr;
    QPushButton *m_add;
    QPushButton *m_remove;
};
