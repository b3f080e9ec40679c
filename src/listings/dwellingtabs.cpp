// The dwelling editor's window: its data controls, its nine tabs and the controls on them.
#include "dwellingeditor.h"

#include "archivepanel.h"
#include "platform/formhelpers.h"
#include "dwellingvariant.h"
#include "ownerpanel.h"
#include "photopanel.h"
#include "visitpanel.h"
#include "zonepanel.h"

#include "platform/bound.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/protegido.h"
#include "platform/widgets/lookupcombo.h"
#include "platform/widgets/twolistpicker.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct Field {
    int index;
    const char *column;
    const char *label;
};

// The loan fields of the bank frame; the two bank editors number their boxes differently.
struct BankField {
    const char *column;
    const char *label;
    int houseBox;
    int apartmentBox;
};
const BankField kBankFields[] = {
    {"NPropuesta", "Núm. Propuesta:", 24, 26}, {"Serie", "Serie:", 25, 34},         {"Numero", "Número:", 26, 33},
    {"Saldos", "Saldo:", 27, 27},               {"Cuota", "Cuota:", 28, 28},         {"Plazo", "Plazo:", 29, 32},
    {"Categoria", "Categoría:", 30, 30},        {"Clase", "Clase:", 31, 31},         {"Colgamento", "Colgamento:", 7, 29},
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

QWidget *DwellingEditor::frame(const QString &name)
{
    auto *f = new QGroupBox(this);
    f->setObjectName(name);
    return f;
}

BoundTextBox *DwellingEditor::boundBox(int index, const QString &column, DataControl *rows, QWidget *parent)
{
    auto *box = new BoundTextBox(parent);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    box->bind(rows, column);
    txtFields.insert(index, box);
    m_controlOf.insert(column, box);
    editFields().add(box);
    return box;
}

QLineEdit *DwellingEditor::plainBox(int index, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    txtFields.insert(index, box);
    editFields().add(box);
    return box;
}

BoundCheckBox *DwellingEditor::boundCheck(int index, const QString &column, QWidget *parent)
{
    auto *box = new BoundCheckBox(parent);
    box->setObjectName(QStringLiteral("chkFields_%1").arg(index));
    box->bind(m_main, column);
    chkFields.insert(index, box);
    editFields().add(box);
    return box;
}

LookupCombo *DwellingEditor::lookup(const QString &combo, const QString &dataControl, const QString &sql,
                                    const QString &listField, const QString &boundColumn, DataControl *rows,
                                    const QString &dataField, QWidget *parent)
{
    auto *c = new LookupCombo({combo, dataControl, sql, listField, boundColumn}, parent);
    c->bind(rows, dataField);
    addLookup(c->rows());
    editFields().add(c);
    m_controlOf.insert(dataField, c);
    return c;
}

QFormLayout *DwellingEditor::formOf(QWidget *rows)
{
    return static_cast<QFormLayout *>(rows->layout());
}

// Label and control pairs, one per row, each label the buddy of its control.
QWidget *DwellingEditor::fieldRows(QWidget *parent, const QVector<QPair<QString, QWidget *>> &rows)
{
    auto *w = new QWidget(parent);
    auto *form = new QFormLayout(w);
    form->setContentsMargins(0, 0, 0, 0);
    for (const auto &row : rows) {
        auto *label = new QLabel(row.first, w);
        label->setBuddy(row.second);
        form->addRow(label, row.second);
        const QString column = m_controlOf.key(row.second);
        if (!column.isEmpty())
            m_labelOf.insert(column, label);
    }
    return w;
}

void DwellingEditor::markRequiredLabels()
{
    for (const DwellingVariant::Required &r : m_variant.required())
        if (QLabel *label = m_labelOf.value(r.column))
            FormHelpers::markRequired(label);
}

void DwellingEditor::buildWindow()
{
    auto *main = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(m_variant.tabStrip());
    m_tabs->addTab(buildListTab(), m_variant.listTab());
    m_tabs->addTab(buildGeneralTab(), QStringLiteral("General"));
    m_tabs->addTab(buildPrecioTab(), QStringLiteral("Precio"));
    m_tabs->addTab(buildConstruidoTab(), QStringLiteral("Construido"));
    m_tabs->addTab(buildPropietarioTab(), QStringLiteral("Propietario"));
    m_tabs->addTab(buildInmobiliariaTab(), QStringLiteral("Inmobiliaria"));
    m_tabs->addTab(buildComodidadesTab(), QStringLiteral("Comodidades"));
    m_tabs->addTab(buildServiciosTab(), QStringLiteral("Servicios"));
    m_tabs->addTab(buildPublicidadTab(), QStringLiteral("Publicidad"));
    main->addWidget(m_tabs, 1);
    markRequiredLabels();
}

QWidget *DwellingEditor::buildListTab()
{
    QWidget *f = frame(m_variant.listFrame());
    m_list = new DataGrid(f);
    m_list->setObjectName(m_variant.family->grid);
    m_list->setDataSource(m_main);
    const QString none;
    QVector<GridColumn> columns = {
        {QStringLiteral("Codigo"), QStringLiteral("Código"), 70, none},
        {QStringLiteral("Padron"), QStringLiteral("Padrón"), 70, none},
        {QStringLiteral("Proximo"), QStringLiteral("Próximo"), 100, none},
        {QStringLiteral("Direccion_calle"), QStringLiteral("Calle"), 140, none},
        {QStringLiteral("Direccion_numero"), QStringLiteral("Número"), 60, none},
        {QStringLiteral("Orientacion"), QStringLiteral("Orientación"), 80, none},
        {QStringLiteral("Ing_Fec"), QStringLiteral("Ingreso"), 75, QStringLiteral("d-MMM-yy")},
        {QStringLiteral("Precio"), QStringLiteral("Precio"), 95, QStringLiteral("#,##0.00")},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 110, none},
        {QStringLiteral("Dormitorios"), QStringLiteral("Dormitorios"), 0, none},
        {QStringLiteral("Banios"), QStringLiteral("Banios"), 0, none},
        {QStringLiteral("Garajes"), QStringLiteral("Garajes"), 0, none}};
    if (m_variant.apartment())
        columns << GridColumn{QStringLiteral("Edificio"), QStringLiteral("Edificio"), 110, none}
                << GridColumn{QStringLiteral("Piso"), QStringLiteral("Piso"), 0, none}
                << GridColumn{QStringLiteral("Apartamento"), QStringLiteral("Apartamento"), 0, none};
    m_list->setColumns(columns);
    m_list->setCaption(m_variant.listCaption);
    m_list->setAccessibleName(m_variant.listCaption);
    lockWhileEditing(m_list);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_list);
    return f;
}

QWidget *DwellingEditor::buildGeneralTab()
{
    QWidget *f = frame(QStringLiteral("fraGeneral"));
    const Field boxes[] = {{0, "Codigo", "Código:"},
                           {1, "Padron", "Padron:"},
                           {3, "Proximo", "Proximo:"},
                           {4, "Direccion_calle", "Dirección, calle:"},
                           {5, "Direccion_numero", "Dirección, número:"},
                           {6, "Orientacion", "Orientacion:"},
                           {15, "Antiguedad", "Antiguedad:"}};
    QVector<QPair<QString, QWidget *>> rows;
    for (const Field &b : boxes)
        rows.append({text(b.label), boundBox(b.index, QString::fromLatin1(b.column), m_main, f)});
    QWidget *left = fieldRows(f, rows);
    m_zone = new ZonePanel(m_main, left);
    m_zone->addRows(formOf(left));
    addLookup(m_zone->departments()->rows());
    addLookup(m_zone->zones()->rows());
    editFields().add({m_zone->departments(), m_zone->zones()});
    m_controlOf.insert(QStringLiteral("ZonaId"), m_zone->zones());

    QVector<QPair<QString, QWidget *>> checkRows;
    const Field checks[] = {{0, "Frente", "Frente:"},        {1, "Escalera", "Escalera:"}, {2, "Interior", "Interior:"},
                            {3, "ContraFrente", "Contrafrente:"}, {4, "Pb", "Pb:"},     {5, "Esquina", "Esquina:"}};
    for (const Field &c : checks)
        checkRows.append({text(c.label), boundCheck(c.index, QString::fromLatin1(c.column), f)});
    if (m_variant.apartment()) {
        const Field apartment[] = {{7, "Edificio", "Edificio:"}, {24, "Piso", "Piso:"}, {25, "Apartamento", "Apartamento:"}};
        for (const Field &b : apartment) {
            BoundTextBox *box = boundBox(b.index, QString::fromLatin1(b.column), m_main, left);
            auto *label = new QLabel(text(b.label), left);
            label->setBuddy(box);
            formOf(left)->addRow(label, box);
            m_labelOf.insert(QString::fromLatin1(b.column), label);
        }
        const Field apartmentChecks[] = {{6, "Ascensor", "Ascensor:"}, {7, "PHouse", "P.House:"},
                                         {8, "UnAmbiente", "Un ambiente:"}, {9, "Duplex", "Duplex:"},
                                         {10, "Oficina", "Oficina:"}};
        for (const Field &c : apartmentChecks)
            checkRows.append({text(c.label), boundCheck(c.index, QString::fromLatin1(c.column), f)});
    }

    auto *grid = new QGridLayout(f);
    grid->addWidget(left, 0, 0, Qt::AlignTop);
    grid->addWidget(fieldRows(f, checkRows), 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return f;
}

QWidget *DwellingEditor::buildPrecioTab()
{
    QWidget *f = frame(QStringLiteral("fraPrecio"));
    BoundTextBox *precio = boundBox(19, QStringLiteral("Precio"), m_main, f);
    LookupCombo *monedas = lookup(QStringLiteral("dtcMonedas"), QStringLiteral("adcMonedas"),
                                  QStringLiteral("SELECT * FROM MONEDAS"), QStringLiteral("Descripcion"),
                                  QStringLiteral("Descripcion"), m_main, QStringLiteral("Moneda"), f);
    LookupCombo *negocios = lookup(QStringLiteral("dtcTiposNegocios"), QStringLiteral("adcTiposNegocios"),
                                   QStringLiteral("SELECT * FROM TIPONEG"), QStringLiteral("Descripcion"),
                                   QStringLiteral("TipoNegId"), m_main, QStringLiteral("TipoNegId"), f);
    BoundTextBox *comentario = boundBox(22, QStringLiteral("Comentario"), m_main, f);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(fieldRows(f, {{QStringLiteral("Precio:"), precio},
                                    {QStringLiteral("Moneda:"), monedas},
                                    {QStringLiteral("Tipo de negocio:"), negocios},
                                    {QStringLiteral("Comentario:"), comentario}}));
    if (m_variant.bank())
        layout->addWidget(buildBankFrame(f, monedas->rows()));
    layout->addStretch(1);
    return f;
}

QWidget *DwellingEditor::buildBankFrame(QWidget *parent, DataControl *currencies)
{
    auto *fraBanco = new QGroupBox(QStringLiteral("Banco"), parent);
    fraBanco->setObjectName(QStringLiteral("fraBanco"));
    QVector<QPair<QString, QWidget *>> rows;
    for (const BankField &b : kBankFields) {
        const int index = m_variant.apartment() ? b.apartmentBox : b.houseBox;
        BoundTextBox *box = boundBox(index, QString::fromLatin1(b.column), m_bank, fraBanco);
        m_controlOf.remove(QString::fromLatin1(b.column)); // not the listing's own column
        rows.append({text(b.label), box});
    }
    // The loan's currency is chosen from the same list as the price's.
    dtcMonedaBhu = new DataCombo(fraBanco);
    dtcMonedaBhu->setObjectName(QStringLiteral("dtcMonedaBhu"));
    protegido([&] { dtcMonedaBhu->setRowSource(currencies, QStringLiteral("Descripcion"), QStringLiteral("Descripcion")); });
    dtcMonedaBhu->bind(m_bank, QStringLiteral("Moneda"));
    editFields().add(dtcMonedaBhu);
    rows.append({QStringLiteral("Moneda:"), dtcMonedaBhu});
    // Two columns of fields, as the frame stands beside the price.
    auto *grid = new QGridLayout(fraBanco);
    const int half = (rows.size() + 1) / 2;
    grid->addWidget(fieldRows(fraBanco, rows.mid(0, half)), 0, 0, Qt::AlignTop);
    grid->addWidget(fieldRows(fraBanco, rows.mid(half)), 0, 1, Qt::AlignTop);
    return fraBanco;
}

QWidget *DwellingEditor::buildConstruidoTab()
{
    QWidget *f = frame(QStringLiteral("fraConstruido"));
    const Field boxes[] = {{11, "Construido", "Construido:"}, {10, "Jardin", "Jardin:"}, {9, "Patio", "Patio:"},
                           {8, "Fondo", "Fondo:"},           {20, "MtsFrente", "Frente:"}, {21, "Mts_total", "Total:"}};
    QVector<QPair<QString, QWidget *>> rows;
    for (const Field &b : boxes)
        rows.append({text(b.label), boundBox(b.index, QString::fromLatin1(b.column), m_main, f)});
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(fieldRows(f, rows));
    layout->addStretch(1);
    return f;
}

QWidget *DwellingEditor::buildPropietarioTab()
{
    QWidget *f = frame(QStringLiteral("fraPropietario"));
    m_owner = new OwnerPanel({18, 17, m_variant.ownerGridCaption, m_variant.headedOwnerColumns}, m_main,
                             [this] { return isEditing(); }, f);
    txtFields.insert(18, m_owner->ownerBox());
    txtFields.insert(17, m_owner->asksBox());
    editFields().add({m_owner->ownerBox(), m_owner->asksBox()});
    m_controlOf.insert(QStringLiteral("ClienteId"), m_owner->grid());
    m_controlOf.insert(QStringLiteral("Aspira"), m_owner->asksBox());
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_owner);
    return f;
}

QWidget *DwellingEditor::buildInmobiliariaTab()
{
    QWidget *f = frame(QStringLiteral("fraInmobiliaria"));
    LookupCombo *promotores = lookup(QStringLiteral("dtcPromotores"), QStringLiteral("adcPromotores"),
                                     QStringLiteral("SELECT * FROM PROMOTORES"), QStringLiteral("Descripcion"),
                                     QStringLiteral("PromotorId"), m_main, QStringLiteral("PromotorId"), f);
    QWidget *rows = fieldRows(f, {{QStringLiteral("Promotor:"), promotores}});
    m_visit = new VisitPanel(m_main, rows);
    m_visit->addRows(formOf(rows));
    addLookup(m_visit->employees()->rows());
    editFields().add(m_visit->employees());
    m_controlOf.insert(QStringLiteral("Vista_Por"), m_visit->employees());
    m_archive = new ArchivePanel(m_variant.family->archiveTable, {m_variant.sendToArchiveFrom, 2}, f);
    addLookup(m_archive->causes());
    m_archive->hide();

    auto *layout = new QVBoxLayout(f);
    layout->addWidget(rows);
    layout->addWidget(m_archive);
    layout->addStretch(1);
    return f;
}

TwoListPicker *DwellingEditor::amenityPicker(QWidget *parent, ListIndex list)
{
    const bool comforts = list == ComodidadesList;
    const QString catalogueTable = comforts ? QStringLiteral("COMODIDADES") : QStringLiteral("SERVICIOS");
    const QString idColumn = comforts ? QStringLiteral("ComodidadId") : QStringLiteral("ServicioId");
    auto *store = new LinkTableStore({m_variant.family->linksTable, QStringLiteral("InmuebleId"),
                                      QStringLiteral("ComSerId"), QStringLiteral("TipComSer"),
                                      comforts ? QStringLiteral("C") : QStringLiteral("S"), catalogueTable, idColumn},
                                     this);
    store->rows()->setObjectName(comforts ? QStringLiteral("rsComodidadesSeleccionadas")
                                          : QStringLiteral("rsServiciosSeleccionados"));
    TwoListPicker::Names names;
    names.catalogueView = comforts ? QStringLiteral("dtgComodidades") : QStringLiteral("dtgServicios");
    names.catalogueCaption = comforts ? QStringLiteral("LISTA DE COMODIDADES") : QStringLiteral("LISTA DE SERVICIOS");
    names.chosenView = comforts ? QStringLiteral("dtgComodidadesSeleccionadas") : QStringLiteral("dtgServiciosSeleccionados");
    names.chosenCaption = comforts ? QStringLiteral("COMODIDADES SELECCIONADAS") : QStringLiteral("SERVICIOS SELECCIONADOS");
    names.addButton = QStringLiteral("cmdRightOne_%1").arg(int(list));
    names.removeButton = QStringLiteral("cmdLeftOne_%1").arg(int(list));
    TwoListPicker::Texts texts;
    texts.alreadyAdded = comforts ? QStringLiteral("La comodidad seleccionada ya fue agregada")
                                  : QStringLiteral("El servicio seleccionado ya fue agregado");
    texts.removeQuestion = comforts ? QStringLiteral("Confirma que desea quitar la comodidad ")
                                    : QStringLiteral("Confirma que desea quitar el servicio ");
    auto *picker = new TwoListPicker(comforts ? m_comforts : m_services, idColumn, QStringLiteral("Descripcion"), store,
                                     names, texts, parent);
    picker->setArrowsEnabled(false);
    return picker;
}

QWidget *DwellingEditor::buildComodidadesTab()
{
    QWidget *f = frame(QStringLiteral("fraComodidades"));
    m_amenities[ComodidadesList] = amenityPicker(f, ComodidadesList);
    QLineEdit *dormitorios = plainBox(14, f);
    QLineEdit *banios = plainBox(12, f);
    QLineEdit *garajes = plainBox(13, f);
    auto *cochera = new QCheckBox(QStringLiteral("Cochera"), f);
    cochera->setObjectName(QStringLiteral("chkFields_%1").arg(m_variant.carPortBox()));
    chkFields.insert(m_variant.carPortBox(), cochera);
    editFields().add(cochera);
    QLineEdit *comentarios = plainBox(16, f);

    auto *rooms = new QHBoxLayout;
    const QPair<QString, QLineEdit *> counts[] = {
        {QStringLiteral("Dormitorios:"), dormitorios}, {QStringLiteral("Banios:"), banios}, {QStringLiteral("Garajes:"), garajes}};
    for (const auto &c : counts) {
        auto *label = new QLabel(c.first, f);
        label->setBuddy(c.second);
        c.second->setMaximumWidth(70);
        rooms->addWidget(label);
        rooms->addWidget(c.second);
    }
    rooms->addWidget(cochera);
    rooms->addStretch(1);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_amenities[ComodidadesList], 1);
    layout->addLayout(rooms);
    layout->addWidget(fieldRows(f, {{QStringLiteral("Comentarios:"), comentarios}}));
    return f;
}

QWidget *DwellingEditor::buildServiciosTab()
{
    QWidget *f = frame(QStringLiteral("fraServicios"));
    m_amenities[ServiciosList] = amenityPicker(f, ServiciosList);
    BoundTextBox *comentarios = boundBox(m_variant.servicesBox(), QStringLiteral("Servicios"), m_main, f);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_amenities[ServiciosList], 1);
    layout->addWidget(fieldRows(f, {{QStringLiteral("Comentarios:"), comentarios}}));
    return f;
}

QWidget *DwellingEditor::buildPublicidadTab()
{
    QWidget *f = frame(QStringLiteral("fraPublicidad"));
    m_photo = new PhotoPanel(m_main, m_variant.examinarToolTip, f);
    txtFields.insert(2, m_photo->pathBox());
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_photo);
    return f;
}
