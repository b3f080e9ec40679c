/*
 * A two-list picker: a catalogue on the left, the chosen items on the right, and > and < buttons
 * between them. The catalogue is a grid or a DataList over a data control. The chosen side is a
 * PickerStore. LinkTableStore keeps the chosen items as one owner's rows of a link table in the
 * database, and MemoryListStore keeps them only in a QListWidget. The buttons read the catalogue's
 * current item or the store's, ask the store to add or remove it, reload the store and emit
 * changed. With viewsWhenShown, both views are built on the first show. The picker deletes its
 * store.
 */
#include "twolistpicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/widgets/spanishkeysearch.h"

namespace {

// One Descripcion column stretched to the grid's width; used for the catalogue and for a
// LinkTableStore's chosen items.
DataGrid *descriptionGrid(QWidget *parent, const QString &name, DataControl *rows, const QString &caption)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(name);
    // The columns first: the rows then size them once.
    grid->setColumns({{QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 0, QString()}});
    grid->setDataSource(rows);
    grid->setCaption(caption);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAccessibleName(caption);
    return grid;
}

// Title of the picker's OK-only messages; the yes/no removal question is shown without it.
const QString kAtencion = QStringLiteral("Atención");

} // namespace

// ---- LinkTableStore

LinkTableStore::LinkTableStore(const Table &table, QObject *owner)
    : m_table(table), m_rows(new DataControl(owner))
{
}

// Only records the owner; its rows show after reload. An owner below 1 counts as none: reload
// binds 0 in its place, and add and remove do nothing.
void LinkTableStore::setOwner(qlonglong owner)
{
    m_owner = owner;
}

// With a kind column this gives "OWNER=? AND KIND=?", so the owner must be bound before the kind,
// and any further value after both.
QString LinkTableStore::ownerCondition() const
{
    QString condition = QStringLiteral("%1=?").arg(m_table.ownerColumn);
    if (!m_table.kindColumn.isEmpty())
        condition += QStringLiteral(" AND %1=?").arg(m_table.kindColumn);
    return condition;
}

QWidget *LinkTableStore::createView(QWidget *parent, const QString &name, const QString &caption)
{
    return descriptionGrid(parent, name, m_rows, caption);
}

void LinkTableStore::reload()
{
    // The owner is bound first and the kind second, matching the order in ownerCondition.
    QVariantList params{m_owner < 1 ? 0 : m_owner};
    if (!m_table.kindColumn.isEmpty())
        params << m_table.kind;
    // Joins each link row to its catalogue row to get the description to show, in Spanish order of
    // that description. %1 to %4 are the link table, the catalogue, the catalogue's id column and
    // the link's item column.
    m_rows->setRecordSource(QStringLiteral("SELECT L.*, C.Descripcion FROM %1 L INNER JOIN %2 C ON C.%3=L.%4 WHERE L.")
                                    .arg(m_table.table, m_table.catalogue, m_table.catalogueId, m_table.itemColumn)
                                + ownerCondition() + SpanishOrder::orderBy(QStringLiteral("C.DESCRIPCION")),
                            params);
    m_rows->Refresh();
}

QList<qlonglong> LinkTableStore::ids() const
{
    QList<qlonglong> out;
    const Recordset *rs = m_rows->recordsetOrNull();
    if (!m_rows->isOpen() || !rs)
        return out;
    // When the item column is missing, the loop never runs and the list comes back empty.
    const int column = rs->fieldIndex(m_table.itemColumn);
    for (int row = 0; column >= 0 && row < rs->RecordCount(); ++row)
        out << rs->valueAt(row, column).toLongLong();
    return out;
}

bool LinkTableStore::current(PickedItem *item) const
{
    const Recordset *rs = m_rows->recordsetOrNull();
    if (!m_rows->isOpen() || !rs || !rs->hasCurrentRow())
        return false;
    item->id = m_rows->value(m_table.itemColumn).toLongLong();
    item->description = m_rows->value(QStringLiteral("Descripcion")).toString();
    return true;
}

bool LinkTableStore::add(const PickedItem &item)
{
    // Nothing is stored until an owner is set; false tells addCurrent not to reload.
    if (m_owner < 1)
        return false;
    // The kind column and its fixed value are added only when the table has one; for example
    // "INSERT INTO T (O,I,K) VALUES (?,?,?)".
    QString columns = m_table.ownerColumn + QLatin1Char(',') + m_table.itemColumn;
    QString marks = QStringLiteral("?,?");
    QVariantList params{m_owner, item.id};
    if (!m_table.kindColumn.isEmpty()) {
        columns += QLatin1Char(',') + m_table.kindColumn;
        marks += QStringLiteral(",?");
        params << m_table.kind;
    }
    // addCurrent catches a DbError of kind Duplicate from this call and shows the list as stored.
    Conexiones::Conexion().execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table.table, columns, marks), params);
    return true;
}

void LinkTableStore::remove(const PickedItem &item)
{
    if (m_owner < 1)
        return;
    // Values follow the condition's order: owner, kind when there is one, then the item.
    QVariantList params{m_owner};
    if (!m_table.kindColumn.isEmpty())
        params << m_table.kind;
    params << item.id;
    // Only this owner's row for the item: the same item of other owners stays.
    Conexiones::Conexion().execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 AND %3=?").arg(m_table.table, ownerCondition(), m_table.itemColumn),
        params);
}

// ---- MemoryListStore

QWidget *MemoryListStore::createView(QWidget *parent, const QString &name, const QString &caption)
{
    // The list widget exists only once a view is asked for; until then ids is empty and current is
    // false.
    m_list = new QListWidget(parent);
    m_list->setObjectName(name);
    m_list->setAccessibleName(caption);
    return m_list;
}

QList<qlonglong> MemoryListStore::ids() const
{
    QList<qlonglong> out;
    for (int i = 0; m_list && i < m_list->count(); ++i)
        out << m_list->item(i)->data(Qt::UserRole).toLongLong();
    return out;
}

bool MemoryListStore::current(PickedItem *item) const
{
    // Only an entry the user selected: the list keeps a current entry unselected after a removal.
    QListWidgetItem *entry = m_list ? m_list->currentItem() : nullptr;
    if (!entry || !entry->isSelected())
        return false;
    item->id = entry->data(Qt::UserRole).toLongLong();
    item->description = entry->data(Qt::UserRole + 1).toString();
    return true;
}

bool MemoryListStore::add(const PickedItem &item)
{
    // The entry shows "id - description", so 12 and "Norte" read "12 - Norte". Both parts are kept
    // in UserRole and UserRole + 1, so current reads them back without parsing the text.
    auto *entry = new QListWidgetItem(QStringLiteral("%1 - %2").arg(item.id).arg(item.description), m_list);
    entry->setData(Qt::UserRole, item.id);
    entry->setData(Qt::UserRole + 1, item.description);
    return true;
}

void MemoryListStore::remove(const PickedItem &item)
{
    for (int i = 0; m_list && i < m_list->count(); ++i) {
        if (m_list->item(i)->data(Qt::UserRole).toLongLong() == item.id) {
            // takeItem hands over the entry, so it is deleted here. Only the first entry with that
            // id is removed.
            delete m_list->takeItem(i);
            return;
        }
    }
}

// ---- TwoListPicker

TwoListPicker::TwoListPicker(DataControl *catalogue, const QString &idColumn, const QString &descriptionColumn,
                             PickerStore *store, const Names &names, const Texts &texts, QWidget *parent)
    : QWidget(parent)
    , m_catalogue(catalogue)
    , m_idColumn(idColumn)
    , m_descriptionColumn(descriptionColumn)
    , m_store(store)
    , m_names(names)
    , m_texts(texts)
{
    // Views built on first show must use the grid catalogue; the two options are not meant to be
    // combined.
    Q_ASSERT(!names.viewsWhenShown || !names.catalogueAsList);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    // Built now, the catalogue goes in first. When built later, insertWidget at index 0 still
    // places it before the arrows.
    if (!names.viewsWhenShown)
        buildCatalogueView();

    auto *arrows = new QVBoxLayout;
    m_add = new QPushButton(QStringLiteral(">"), this);
    m_add->setObjectName(names.addButton);
    m_add->setToolTip(names.addToolTip);
    m_remove = new QPushButton(QStringLiteral("<"), this);
    m_remove->setObjectName(names.removeButton);
    m_remove->setToolTip(names.removeToolTip);
    for (QPushButton *b : {m_add, m_remove}) {
        b->setMaximumWidth(40);
        arrows->addWidget(b);
    }
    // A stretch above and below keeps the two arrows centred vertically between the lists.
    arrows->insertStretch(0, 1);
    arrows->addStretch(1);
    m_row->addLayout(arrows);
    if (!names.viewsWhenShown)
        buildChosenView();

    connect(m_add, &QPushButton::clicked, this, [this] { protegido([this] { addCurrent(); }); });
    connect(m_remove, &QPushButton::clicked, this, [this] { protegido([this] { removeCurrent(); }); });
}

void TwoListPicker::buildCatalogueView()
{
    // The DataList keeps the catalogue's id as its bound value and shows the description, and
    // typed letters search it in Spanish order. The grid instead follows the catalogue control's
    // current row.
    if (m_names.catalogueAsList) {
        m_catalogueList = new DataList(this);
        m_catalogueList->setObjectName(m_names.catalogueView);
        m_catalogueList->setAccessibleName(m_names.catalogueCaption);
        SpanishKeySearch::attach(m_catalogueList);
        protegido([&] { m_catalogueList->setRowSource(m_catalogue, m_descriptionColumn, m_idColumn); });
        m_catalogueView = m_catalogueList;
    } else {
        m_catalogueView = descriptionGrid(this, m_names.catalogueView, m_catalogue, m_names.catalogueCaption);
    }
    m_row->insertWidget(0, m_catalogueView, 1);
}

void TwoListPicker::buildChosenView()
{
    // The store decides the chosen view's kind, a grid over its rows or a plain list, and keeps
    // hold of it.
    m_chosenView = m_store->createView(this, m_names.chosenView, m_names.chosenCaption);
    m_row->addWidget(m_chosenView, 1);
}

// The views built as the picker is first shown take the places in the tab order that they have when
// built with it: the catalogue before the arrows, the chosen items after them.
void TwoListPicker::showEvent(QShowEvent *event)
{
    // Runs once: after the first show the catalogue view exists and later shows skip straight to
    // the base class.
    if (!m_catalogueView) {
        buildCatalogueView();
        buildChosenView();
        // Walks back from > past widgets that take no focus, to find the widget that tabbing
        // reaches just before the arrows. Going all the way round stops at > itself.
        QWidget *before = m_add->previousInFocusChain();
        while (before != m_add && before->focusPolicy() == Qt::NoFocus)
            before = before->previousInFocusChain();
        QWidget::setTabOrder(before, m_catalogueView);
        QWidget::setTabOrder(m_remove, m_chosenView);
        // Children created while the picker is already being shown stay hidden unless shown here.
        for (QWidget *view : {m_catalogueView, m_chosenView})
            view->show();
        // Lays the new views out at once rather than on a later event, so the first paint already
        // has them in place.
        m_row->activate();
    }
    QWidget::showEvent(event);
}

TwoListPicker::~TwoListPicker()
{
    // The picker owns its store, as the constructor takes it over.
    delete m_store;
}

void TwoListPicker::setArrowsEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
    m_remove->setEnabled(enabled);
}

void TwoListPicker::reload()
{
    m_store->reload();
}

bool TwoListPicker::catalogueItem(PickedItem *item) const
{
    // A Null bound value means nothing is chosen in the list; otherwise the id comes from the
    // bound value and the description from the shown text.
    if (m_catalogueList) {
        const QVariant id = m_catalogueList->BoundText();
        if (id.isNull())
            return false;
        item->id = id.toLongLong();
        item->description = m_catalogueList->Text();
        return true;
    }
    const Recordset *rs = m_catalogue->recordsetOrNull();
    if (!m_catalogue->isOpen() || !rs || !rs->hasCurrentRow())
        return false;
    item->id = m_catalogue->value(m_idColumn).toLongLong();
    item->description = m_catalogue->value(m_descriptionColumn).toString();
    return true;
}

void TwoListPicker::addCurrent()
{
    PickedItem item;
    if (!catalogueItem(&item))
        return; // nothing chosen in the catalogue
    // Checked only when a message is set for it. Without one, an item already chosen is passed to
    // add again, and the store decides.
    if (!m_texts.alreadyAdded.isEmpty() && m_store->contains(item.id)) {
        MsgBox(m_texts.alreadyAdded, Msg::OKOnly, kAtencion);
        return;
    }
    try {
        if (!m_store->add(item))
            return;
    } catch (const DbError &e) {
        // Any other database error goes on to the caller.
        if (e.number() != DbError::Duplicate)
            throw;
        // Another desk stored the same item a moment ago: the list shows it as stored now.
        showStored();
        // Without a message of its own, the database's description is shown.
        MsgBox(m_texts.alreadyAdded.isEmpty() ? e.description() : m_texts.alreadyAdded, Msg::OKOnly, kAtencion);
        return;
    }
    showStored();
}

void TwoListPicker::showStored()
{
    m_store->reload();
    // Any stored item makes < usable again after an empty list disabled it.
    if (!m_store->isEmpty())
        m_remove->setEnabled(true);
    emit changed();
}

void TwoListPicker::removeCurrent()
{
    PickedItem item;
    // Nothing selected, or an empty list, shows the message when one is set; an empty list also
    // disables <.
    if (m_store->isEmpty() || !m_store->current(&item)) {
        if (!m_texts.nothingToRemove.isEmpty())
            MsgBox(m_texts.nothingToRemove, Msg::OKOnly, kAtencion);
        if (m_store->isEmpty())
            m_remove->setEnabled(false);
        return;
    }
    // The question is the set text, the item's description and " ?"; any answer other than Yes
    // keeps the item.
    if (!m_texts.removeQuestion.isEmpty()
        && MsgBox(m_texts.removeQuestion + item.description + QStringLiteral(" ?"), Msg::YesNo) != Msg::Yes)
        return;
    m_store->remove(item);
    // Reloaded so the list and the empty check below reflect the store as it now stands.
    m_store->reload();
    if (m_store->isEmpty())
        m_remove->setEnabled(false);
    emit changed();
}
