// The building blocks of a listing editor's tabs, and the tabs every listing editor shows alike.
#include "listingform.h"

#include "ownerpanel.h"
#include "photopanel.h"
#include "visitpanel.h"
#include "zonepanel.h"

#include "platform/bound.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/formhelpers.h"
#include "platform/spanishorder.h"
#include "platform/widgets/lookupcombo.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// An empty group box named `name`, parented to the window; the caller gives it a layout and puts
// it in a tab.
QWidget *ListingForm::frame(const QString &name)
{
    auto *f = new QGroupBox(this);
    f->setObjectName(name);
    return f;
}

QWidget *ListingForm::stack(QWidget *frame, const QList<QWidget *> &widgets)
{
    auto *layout = new QVBoxLayout(frame);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    // The stretch takes the room left below, so the widgets stay packed at the top of the frame.
    layout->addStretch(1);
    return frame;
}

void ListingForm::addTab(QWidget *page, const QString &caption)
{
    m_tabs->addTab(page, caption);
}

BoundTextBox *ListingForm::boundBox(int index, const QString &column, DataControl *rows, QWidget *parent)
{
    auto *box = new BoundTextBox(parent);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    box->bind(rows, column);
    // Only boxes bound to the main data control enter m_controlOf, so only they can be focused by
    // the save's required check and have their label found by fieldRows; a box on other rows is
    // only opened and closed with editing.
    if (rows == m_main)
        addListingField(box, column);
    else
        editFields().add(box);
    return box;
}

QLineEdit *ListingForm::plainBox(int index, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    // Same txtFields_<index> name as a bound box, but no binding and no column, so the required
    // check never reaches it.
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    editFields().add(box);
    return box;
}

BoundCheckBox *ListingForm::boundCheck(int index, const QString &column, QWidget *parent)
{
    auto *box = new BoundCheckBox(parent);
    box->setObjectName(QStringLiteral("chkFields_%1").arg(index));
    box->bind(m_main, column);
    addListingField(box, column);
    return box;
}

void ListingForm::addListingField(QWidget *control, const QString &column)
{
    editFields().add(control);
    // A second control for the same column replaces the first, so the required check focuses the
    // one added last.
    m_controlOf.insert(column, control);
}

QFormLayout *ListingForm::formOf(QWidget *rows)
{
    // rows must come from fieldRows, whose layout is a QFormLayout.
    return static_cast<QFormLayout *>(rows->layout());
}

QWidget *ListingForm::fieldRows(QWidget *parent, const Rows &rows)
{
    auto *w = new QWidget(parent);
    auto *form = new QFormLayout(w);
    form->setContentsMargins(0, 0, 0, 0);
    for (const auto &row : rows) {
        auto *label = new QLabel(row.first, w);
        label->setBuddy(row.second);
        form->addRow(label, row.second);
        // QMap::key gives an empty string for a control never registered, so such a row gets its
        // label but no entry. A control must therefore be added by column before its row is built,
        // or markRequiredLabels cannot mark it.
        const QString column = m_controlOf.key(row.second);
        if (!column.isEmpty())
            m_labelOf.insert(column, label);
    }
    return w;
}

QWidget *ListingForm::boxRows(QWidget *parent, const QVector<Field> &fields)
{
    Rows rows;
    // Each box is bound and registered inside the append, before fieldRows looks its column up,
    // which is how its label is found.
    for (const Field &f : fields)
        rows.append({QString::fromUtf8(f.label), boundBox(f.index, QString::fromLatin1(f.column), m_main, parent)});
    return fieldRows(parent, rows);
}

// Runs from finishWindow once every tab stands; a required column whose label was never recorded
// stays unmarked.
void ListingForm::markRequiredLabels()
{
    for (const ListingDescription::Required &r : m_description.required)
        if (QLabel *label = m_labelOf.value(r.column))
            FormHelpers::markRequired(label);
}

QWidget *ListingForm::listTab(const QVector<GridColumn> &more)
{
    QWidget *f = frame(m_description.listFrame);
    m_list = new DataGrid(f);
    m_list->setObjectName(m_description.family->grid);
    m_list->setDataSource(m_main);
    // none leaves a column unformatted; Ing_Fec shows as a day-month-year date and Precio with
    // thousands separators and two decimals.
    const QString none;
    const QVector<GridColumn> columns = {
        {QStringLiteral("Codigo"), QStringLiteral("Código"), 70, none},
        {QStringLiteral("Padron"), QStringLiteral("Padrón"), 70, none},
        {QStringLiteral("Proximo"), QStringLiteral("Próximo"), 100, none},
        {QStringLiteral("Direccion_calle"), QStringLiteral("Calle"), 140, none},
        {QStringLiteral("Direccion_numero"), QStringLiteral("Número"), 60, none},
        {QStringLiteral("Orientacion"), QStringLiteral("Orientación"), 80, none},
        {QStringLiteral("Ing_Fec"), QStringLiteral("Ingreso"), 75, QStringLiteral("d-MMM-yy")},
        {QStringLiteral("Precio"), QStringLiteral("Precio"), 95, QStringLiteral("#,##0.00")},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 110, none}};
    m_list->setColumns(columns + more);
    m_list->setCaption(m_description.listCaption);
    m_list->setAccessibleName(m_description.listCaption);
    lockWhileEditing(m_list);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_list);
    return f;
}

QWidget *ListingForm::generalTab(const QVector<Field> &before, const QVector<Field> &after, const QVector<Field> &checks)
{
    QWidget *f = frame(QStringLiteral("fraGeneral"));
    const QVector<Field> address = {{0, "Codigo", "Código:"},
                                    {1, "Padron", "Padron:"},
                                    {3, "Proximo", "Proximo:"},
                                    {4, "Direccion_calle", "Dirección, calle:"},
                                    {5, "Direccion_numero", "Dirección, número:"},
                                    {6, "Orientacion", "Orientacion:"}};
    // The editor's `before` boxes follow the address rows in the same form, above the zone panel's
    // rows.
    QWidget *left = boxRows(f, address + before);
    QFormLayout *form = formOf(left);
    m_zone = new ZonePanel(m_main, left);
    m_zone->addRows(form);
    addLookup(m_zone->departments()->rows());
    addLookup(m_zone->zones()->rows());
    // The department combo opens with editing but binds no listing column. It enters m_controlOf
    // under kDepartment so a missing department can be focused. Its label is read from the form,
    // since fieldRows did not make it.
    editFields().add(m_zone->departments());
    addListingField(m_zone->zones(), QStringLiteral("ZonaId"));
    m_controlOf.insert(ListingDescription::kDepartment, m_zone->departments());
    m_labelOf.insert(ListingDescription::kDepartment, static_cast<QLabel *>(form->labelForField(m_zone->departments())));
    m_labelOf.insert(QStringLiteral("ZonaId"), static_cast<QLabel *>(form->labelForField(m_zone->zones())));
    // These boxes are added to the form by hand, not through fieldRows, so each label is recorded
    // here.
    for (const Field &b : after) {
        const QString column = QString::fromLatin1(b.column);
        BoundTextBox *box = boundBox(b.index, column, m_main, left);
        auto *label = new QLabel(QString::fromUtf8(b.label), left);
        label->setBuddy(box);
        form->addRow(label, box);
        m_labelOf.insert(column, label);
    }

    Rows checkRows;
    for (const Field &c : checks)
        checkRows.append({QString::fromUtf8(c.label), boundCheck(c.index, QString::fromLatin1(c.column), f)});
    // Fields on the left and check boxes on the right at 3 to 1 width; row 1's stretch keeps both
    // at the top.
    auto *grid = new QGridLayout(f);
    grid->addWidget(left, 0, 0, Qt::AlignTop);
    grid->addWidget(fieldRows(f, checkRows), 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return f;
}

QWidget *ListingForm::priceRows(QWidget *parent, QWidget *comment)
{
    // Shows the lookup table's Descripcion, binds the chosen value to dataField of the listing,
    // hands its rows to addLookup and registers it for the required check.
    auto lookup = [&](const QString &combo, const QString &dataControl, const QString &sql, const QString &boundColumn,
                      const QString &dataField) {
        auto *c = new LookupCombo({combo, dataControl, sql, QStringLiteral("Descripcion"), boundColumn}, parent);
        c->bind(m_main, dataField);
        addLookup(c->rows());
        addListingField(c, dataField);
        return c;
    };
    const QString precio = QStringLiteral("Precio");
    // boxOf gives -1 when the description names no Precio box, and the box is then named
    // txtFields_-1.
    m_price = boundBox(m_description.boxOf(precio), precio, m_main, parent);
    // Moneda stores the currency's description itself, while TipoNegId stores the business type's
    // id.
    m_currencies = lookup(QStringLiteral("dtcMonedas"), QStringLiteral("adcMonedas"), SpanishOrder::everyRow(QStringLiteral("MONEDAS"), QStringLiteral("DESCRIPCION")),
                          QStringLiteral("Descripcion"), QStringLiteral("Moneda"));
    LookupCombo *negocios = lookup(QStringLiteral("dtcTiposNegocios"), QStringLiteral("adcTiposNegocios"),
                                   SpanishOrder::everyRow(QStringLiteral("TIPONEG"), QStringLiteral("DESCRIPCION")), QStringLiteral("TipoNegId"),
                                   QStringLiteral("TipoNegId"));
    return fieldRows(parent, {{QStringLiteral("Precio:"), m_price},
                              {QStringLiteral("Moneda:"), m_currencies},
                              {QStringLiteral("Tipo de negocio:"), negocios},
                              {QStringLiteral("Comentario:"), comment}});
}

DataControl *ListingForm::currencies() const
{
    // Only after priceRows has run; before that m_currencies is null.
    return m_currencies->rows();
}

QWidget *ListingForm::boxesTab(const QString &frameName, const QVector<Field> &fields)
{
    QWidget *f = frame(frameName);
    return stack(f, {boxRows(f, fields)});
}

QWidget *ListingForm::propietarioTab()
{
    QWidget *f = frame(QStringLiteral("fraPropietario"));
    // The owner and asks boxes take their txtFields indexes from the description; the lambda lets
    // the panel ask whether the window is editing when it needs to know.
    m_owner = new OwnerPanel({m_description.boxOf(QStringLiteral("ClienteId")), m_description.boxOf(QStringLiteral("Aspira")),
                              m_description.ownerGridCaption, m_description.headedOwnerColumns},
                             m_main, [this] { return isEditing(); }, f);
    editFields().add(m_owner->ownerBox());
    // ClienteId is registered to the owner grid, not the owner box, so a missing owner puts the
    // focus on the grid.
    m_controlOf.insert(QStringLiteral("ClienteId"), m_owner->grid());
    addListingField(m_owner->asksBox(), QStringLiteral("Aspira"));
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_owner);
    return f;
}

QWidget *ListingForm::inmobiliariaTab()
{
    QWidget *f = frame(QStringLiteral("fraInmobiliaria"));
    auto *promotores = new LookupCombo({QStringLiteral("dtcPromotores"), QStringLiteral("adcPromotores"),
                                        SpanishOrder::everyRow(QStringLiteral("PROMOTORES"), QStringLiteral("DESCRIPCION")), QStringLiteral("Descripcion"),
                                        QStringLiteral("PromotorId")},
                                       f);
    promotores->bind(m_main, QStringLiteral("PromotorId"));
    addLookup(promotores->rows());
    addListingField(promotores, QStringLiteral("PromotorId"));
    QWidget *rows = fieldRows(f, {{QStringLiteral("Promotor:"), promotores}});
    // The visit rows join the promoter's form, so the promoter and the visit share one column of
    // labels.
    m_visit = new VisitPanel(m_main, rows);
    m_visit->addRows(formOf(rows));
    addLookup(m_visit->employees()->rows());
    addListingField(m_visit->employees(), QStringLiteral("Vista_Por"));
    m_archive = new ArchivePanel(m_description.family->archiveTable, m_description.archiveLevels, f);
    addLookup(m_archive->causes());
    m_archive->hide();
    return stack(f, {rows, m_archive});
}

QWidget *ListingForm::publicidadTab()
{
    QWidget *f = frame(QStringLiteral("fraPublicidad"));
    // onStateChanged and the record move drive what the photo panel shows and whether it can be
    // changed.
    m_photo = new PhotoPanel(m_main, m_description.examinarToolTip, f);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_photo);
    return f;
}
