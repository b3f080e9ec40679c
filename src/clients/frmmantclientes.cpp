/*
 * Maintains the CLIENTES table in a tabbed window: a list grid, two pages of text boxes for
 * personal and work data, and a page of agency data (origin, priority, dates, employee). The
 * constructor creates three data controls, builds the layout, binds the 25 boxes by their index in
 * kFields, then loads the combo lists and the client list. Commands follow EditorWindow's states
 * (browsing, adding, editing): nuevo and editar open the personal page, and guardar checks
 * required values, writes the dates and priority by hand, updates and requeries. Each move to a
 * row reloads the two dates and the priority, and leaving either home-phone box runs the phone
 * check.
 */
#include "frmmantclientes.h"

#include "phonecheck.h"
#include "platform/formhelpers.h"

#include "frmmantinteresados.h"

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/widgets/gridtypeahead.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The whole client list, sorted by surname and then name in Spanish order. "Actualizar" puts it
// back after a search or a listing's matching has narrowed the list.
const QString frmMantClientes::kDesignQuery =
    QStringLiteral("SELECT * FROM CLIENTES") + SpanishOrder::orderBy(QStringLiteral("APELLIDO, NOMBRE"));

namespace {

// One text box's description: the column it binds to, its label text, and whether the label is
// marked required. The flag only marks the label. The check on save is firstMissingValue's own
// list of indexes 2 to 5, which must be kept in step with the flags set to true here.
struct FieldSpec {
    const char *column;
    const char *caption;
    bool required;
};

// Indexed as the boxes are: the index ties a box to its column and caption.
const FieldSpec kFields[frmMantClientes::kFieldCount] = {
    {"Codigo", "Número de cliente:", false},
    {"Cedula", "Cedula de identidad:", false},
    {"Apellido", "Apellido:", true},
    {"Nombre", "Nombre:", true},
    {"Domicilio_calle", "Calle:", true},
    {"Domicilio_numero", "Número:", true},
    {"Domicilio_Apartamento", "Apartamento:", false},
    {"Domicilio_CodigoPostal", "Código Postal:", false},
    {"Domicilio_Telefono", "Telefono 1:", false},
    {"Domicilio_Telefono2", "Telefono 2:", false},
    {"Trabajo_calle", "Calle:", false},
    {"Trabajo_numero", "Número:", false},
    {"Trabajo_Apartamento", "Apartamento:", false},
    {"Trabajo_CodigoPostal", "Código Postal:", false},
    {"Trabajo_telefono", "Telefono:", false},
    {"Trabajo_Interno", "Interno:", false},
    {"Empresa", "Empresa:", false},
    {"AreaODepto", "Area o Depto:", false},
    {"Cargo", "Cargo:", false},
    {"Telefono_Movil", "Movil:", false},
    {"Fax", "Fax:", false},
    {"OtroTelefono", "Otro Telefono:", false},
    {"EmailTrabajo", "Email:", false},
    {"URL", "URL:", false},
    {"EmailPersonal", "E-mail:", false},
};

// Indexes into kFields of "Domicilio_Telefono" and "Domicilio_Telefono2". Reordering the table
// means moving these too, or the phone check would watch other boxes.
const int kHomePhone1 = 8;
const int kHomePhone2 = 9;

const QString kGridCaption = QStringLiteral("LISTA DE CLIENTES");
const QString kTypeAheadHint = QStringLiteral("Escriba las primeras letras del apellido para ir al cliente");
// The position in this list is also cboPrioridad's index. adcClientes_MoveComplete finds a stored
// value with indexOf, so "Alta" gives 2, and any value not listed gives -1, a blank combo.
const QStringList kPrioridades = {QStringLiteral("Baja"), QStringLiteral("Normal"), QStringLiteral("Alta")};

} // namespace

// The data controls must exist before buildLayout, because the grid, boxes and combos bind to them
// there. The moveComplete connection is made before loadLists, so the first requery already fills
// the dates and priority of the first row.
frmMantClientes::frmMantClientes(QWidget *parent)
    : EditorWindow(QStringLiteral("frmMantClientes"), QStringLiteral("Mantenimiento de Clientes"), parent)
{
    adcClientes = FormHelpers::dataControl(this, QStringLiteral("adcClientes"), kDesignQuery);
    // Every list of this window is over CLIENTES, also a join handed over by a listing's matching.
    adcClientes->setBaseTable(QStringLiteral("CLIENTES"), QStringLiteral("ClienteId"));
    // Origins and employees only feed the two combos of the agency tab, each sorted by its shown
    // text.
    adcOrigenes = FormHelpers::dataControl(this, QStringLiteral("adcOrigenes"),
                                            QStringLiteral("SELECT * FROM ORIGENES") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")));
    adcEmpleados = FormHelpers::dataControl(this, QStringLiteral("adcEmpleados"),
                                             QStringLiteral("SELECT * FROM EMPLEADOS") + SpanishOrder::orderBy(QStringLiteral("NOMBRE")));

    setMainData(adcClientes);
    addLookup(adcOrigenes);
    addLookup(adcEmpleados);

    // buildLayout creates dtgClientes, which the type-ahead below needs. The type-ahead jumps on
    // the Apellido column and is parented to this window.
    buildLayout();
    connect(adcClientes, &DataControl::moveComplete, this, &frmMantClientes::adcClientes_MoveComplete);
    new GridTypeAhead(dtgClientes, adcClientes, QStringLiteral("Apellido"), kTypeAheadHint, this);
    loadLists();
    endEditing();
}

// Creates all boxes and labels first, because the pages built next place them by index. It then
// adds four tabs (list, personal, work, agency), binds every box once all are placed, and adds the
// command bar under the tabs.
void frmMantClientes::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    sstAltasClientes = new QTabWidget(this);
    sstAltasClientes->setObjectName(QStringLiteral("sstAltasClientes"));
    main->addWidget(sstAltasClientes, 1);

    // The object names carry the index, so txtFields_N and lblLabels_N always match kFields[N].
    for (int i = 0; i < kFieldCount; ++i) {
        txtFields[i] = new BoundTextBox(this);
        txtFields[i]->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        lblLabels[i] = new QLabel(QString::fromUtf8(kFields[i].caption), this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        lblLabels[i]->setBuddy(txtFields[i]);
        if (kFields[i].required)
            FormHelpers::markRequired(lblLabels[i]);
    }
    // Only these two boxes are watched, so eventFilter sees focus leaving them and no others.
    txtFields[kHomePhone1]->installEventFilter(this);
    txtFields[kHomePhone2]->installEventFilter(this);

    // Tab 0: the list.
    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *listLayout = new QVBoxLayout(frame1);
    dtgClientes = new DataGrid(frame1);
    dtgClientes->setObjectName(QStringLiteral("dtgClientes"));
    dtgClientes->setDataSource(adcClientes);
    // Each column gives the field, header, width and an optional display format. Only the two
    // dates use one, d-MMM-yy.
    dtgClientes->setColumns({{QStringLiteral("ClienteId"), QStringLiteral("Código"), 60, QString()},
                             {QStringLiteral("Cedula"), QStringLiteral("Cédula"), 90, QString()},
                             {QStringLiteral("Apellido"), QStringLiteral("Apellido"), 150, QString()},
                             {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 150, QString()},
                             {QStringLiteral("Prioridad"), QStringLiteral("Prioridad"), 70, QString()},
                             {QStringLiteral("FechaIngreso"), QStringLiteral("Ingreso"), 80, QStringLiteral("d-MMM-yy")},
                             {QStringLiteral("FechaUltimoContacto"), QStringLiteral("Ultimo Contacto"), 110,
                              QStringLiteral("d-MMM-yy")}});
    dtgClientes->setCaption(kGridCaption);
    listLayout->addWidget(dtgClientes);
    sstAltasClientes->addTab(frame1, QStringLiteral("Todos los Clientes"));

    // The boxes stand in index order (the e-mail last), which is also the order Tab follows.
    sstAltasClientes->addTab(fieldsPage(QStringLiteral("fraPersonales"), {0, 1, 2, 3}, QStringLiteral("fraDomicilio"),
                                        QStringLiteral("Domicilio"), {4, 5, 6, 7, 8, 9}, {24}),
                             QStringLiteral("Datos personales"));
    // The work page has no boxes above its frame. The work address (10 to 13) sits in "Dirección",
    // and phone, internal, company, area, position, mobile, fax, other phone, e-mail and URL (14
    // to 23) follow below it.
    sstAltasClientes->addTab(fieldsPage(QStringLiteral("fraLaborales"), {}, QStringLiteral("fraDireccion"),
                                        QStringLiteral("Dirección"), {10, 11, 12, 13},
                                        {14, 15, 16, 17, 18, 19, 20, 21, 22, 23}),
                             QStringLiteral("Datos laborales"));

    // Tab 3: the agency's data.
    auto *fraInmobiliaria = new QGroupBox(this);
    fraInmobiliaria->setObjectName(QStringLiteral("fraInmobiliaria"));
    auto *grid = new QGridLayout(fraInmobiliaria);
    dtcOrigenes = new DataCombo(fraInmobiliaria);
    dtcOrigenes->setObjectName(QStringLiteral("dtcOrigenes"));
    cboPrioridad = new QComboBox(fraInmobiliaria);
    cboPrioridad->setObjectName(QStringLiteral("cboPrioridad"));
    cboPrioridad->addItems(kPrioridades);
    // Starts with no item chosen, so guardar, which skips empty text, does not write a priority
    // the user never picked.
    cboPrioridad->setCurrentIndex(-1);
    dtpFecIngreso = new BoundDatePicker(fraInmobiliaria);
    dtpFecIngreso->setObjectName(QStringLiteral("dtpFecIngreso"));
    dtpFecUltContacto = new BoundDatePicker(fraInmobiliaria);
    dtpFecUltContacto->setObjectName(QStringLiteral("dtpFecUltContacto"));
    dtcEmpleados = new DataCombo(fraInmobiliaria);
    dtcEmpleados->setObjectName(QStringLiteral("dtcEmpleados"));
    // Every label in this tab is marked required. On save, firstMissingValue only checks the
    // origin and employee combos; the dates and the priority may stay empty.
    const struct {
        const char *caption;
        QWidget *control;
    } rows[] = {{"Origen:", dtcOrigenes},
                {"Prioridad:", cboPrioridad},
                {"Fecha de Ingreso:", dtpFecIngreso},
                {"Ultimo Contacto:", dtpFecUltContacto},
                {"Cliente de:", dtcEmpleados}};
    int r = 0;
    for (const auto &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.caption), fraInmobiliaria);
        FormHelpers::markRequired(label);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.control, r, 1);
        // The entry-date picker keeps its row in the grid and its place among the edit fields.
        // guardar still writes its date, and nuevo sets it to today.
        if (row.control == dtpFecIngreso) {
            // The entry date is kept but not shown.
            label->setVisible(false);
            dtpFecIngreso->setVisible(false);
        }
        ++r;
    }
    // The empty last row takes the spare height, so the five rows stay at the top.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    sstAltasClientes->addTab(fraInmobiliaria, QStringLiteral("Datos de la Inmobiliaria"));

    // Binding runs after every page is built and uses the column of the same index. Index 0 is
    // bound too, but it is left out of the edit fields and is enabled only while adding.
    for (int i = 0; i < kFieldCount; ++i)
        txtFields[i]->bind(adcClientes, QString::fromLatin1(kFields[i].column));
    // The client number is typed only for a new client.
    for (int i = 1; i < kFieldCount; ++i)
        editFields().add(txtFields[i]);
    // The agency controls are switched on and off with the boxes, including the hidden entry-date
    // picker.
    editFields().add({dtcOrigenes, dtcEmpleados, dtpFecUltContacto, dtpFecIngreso, cboPrioridad});
    lockWhileEditing(dtgClientes);

    // Command bar. Listing the rows again would drop a row being entered: those commands wait for it.
    // A client being added offers no second "Nuevo", one being edited no second "Editar"; "Busca" serves the
    // client shown while browsing.
    const Effect rereads = Effect::Rereads;
    // Each entry gives the command, caption, tooltip, action, its Effect and when it is offered.
    // Rereads marks the commands that list the rows again.
    main->addWidget(addCommands({
        {Nuevo, QStringLiteral("Nuevo"), QStringLiteral("Ingresar un nuevo Cliente"), [this] {
             // Beginning a row while another is being edited saves that one first: no typing is lost.
             if (!isEditing() || guardar())
                 nuevo();
         }, Effect::Plain, kNotWhileAdding},
        {Editar, QStringLiteral("Editar"), QStringLiteral("Modificar el Cliente seleccionado"), [this] { editar(); },
         Effect::Plain, kNotWhileEditing},
        {Guardar, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios"), [this] { guardar(); }, Effect::Plain,
         kOnlyWhileEditing},
        {Imprimir, QStringLiteral("Imprimir"), QStringLiteral("Actualiza la lista de clientes"), [this] { requery(); },
         rereads},
        {Buscar, QStringLiteral("Buscar"), QStringLiteral("Buscar clientes por apellido"), [this] { buscar(); }, rereads},
        {Actualizar, QStringLiteral("Actualizar"), QStringLiteral("Muestra todos los datos"),
         [this] {
             // Drops any search filter or list handed in through showClients, then rereads the
             // full list.
             adcClientes->setRecordSource(kDesignQuery);
             requery();
         },
         rereads},
        {Cancelar, QStringLiteral("Cancelar"), QStringLiteral("Cancela la operación"), [this] { cancelar(); },
         Effect::Plain, kOnlyWhileEditing},
        {Busca, QStringLiteral("Busca"), QStringLiteral("Ingrese aquí lo que busca el cliente"), [this] { busca(); },
         Effect::Plain, kOnlyWhileBrowsing},
        {Cerrar, QStringLiteral("Cerrar"), QStringLiteral("Cerrar y volver al menú"), [this] { close(); }},
    }));
    resize(760, 480);
}

// Builds one data page: a grid of the "before" fields, a titled group box with the address fields,
// and a grid of the "after" fields. An empty index list gives a grid with no rows. The final
// stretch keeps the rows at the top. The boxes move to this page's frame when their grids join its
// layout.
QWidget *frmMantClientes::fieldsPage(const QString &frameName, const QVector<int> &before,
                                     const QString &addressFrame, const QString &addressCaption,
                                     const QVector<int> &address, const QVector<int> &after)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(frameName);
    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(fieldGrid(before));
    auto *addressBox = new QGroupBox(addressCaption, frame);
    addressBox->setObjectName(addressFrame);
    addressBox->setLayout(fieldGrid(address));
    layout->addWidget(addressBox);
    layout->addLayout(fieldGrid(after));
    layout->addStretch(1);
    return frame;
}

// Places each index on its own row, label in column 0 and box in column 1, in the order given. The
// grid has no parent until a layout adopts it. An index should appear on one page only, since a
// widget sits in one layout at a time.
QGridLayout *frmMantClientes::fieldGrid(const QVector<int> &fields)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (int i : fields) {
        grid->addWidget(lblLabels[i], row, 0);
        grid->addWidget(txtFields[i], row++, 1);
    }
    return grid;
}

void frmMantClientes::loadLists()
{
    // Both combos are bound to the client row's id columns before their lists are set. Each shows
    // the description or name and stores the matching id.
    dtcOrigenes->bind(adcClientes, QStringLiteral("OrigenId"));
    dtcEmpleados->bind(adcClientes, QStringLiteral("EmpleadoId"));
    protegido([this] {
        adcOrigenes->Refresh();
        adcEmpleados->Refresh();
        dtcOrigenes->setRowSource(adcOrigenes, QStringLiteral("Descripcion"), QStringLiteral("OrigenId"));
        dtcEmpleados->setRowSource(adcEmpleados, QStringLiteral("Nombre"), QStringLiteral("EmpleadoId"));
    });
    // The clients are listed even when a combo's list could not be read.
    requery();
}

// ---- commands

void frmMantClientes::nuevo()
{
    // A number no client has, whatever list is shown: the largest stored one plus one.
    const qlonglong largest = Conexiones::Conexion().scalar(QStringLiteral("SELECT MAX(Codigo) FROM CLIENTES")).toLongLong();
    // A closed recordset is opened first, so AddNew has rows to add to.
    if (!adcClientes->isOpen())
        adcClientes->Refresh();
    adcClientes->AddNew();
    // With 120 as the largest stored Codigo, the new client gets 121. On an empty table MAX is
    // null, toLongLong gives 0, and the first client gets 1.
    adcClientes->setValue(QStringLiteral("Codigo"), largest + 1);

    beginAdding();
    // Only a new client's number can be typed. onStateChanged applies the same rule on each state
    // change.
    txtFields[0]->setEnabled(true);
    // The priority list shows the new row's, none: a new client takes no other client's priority.
    dtpFecIngreso->setValue(QDate::currentDate());
    // Both dates default to today, and guardar writes them into the row. Tab 1 is "Datos
    // personales".
    dtpFecUltContacto->setValue(QDate::currentDate());
    sstAltasClientes->setCurrentIndex(1);
}

void frmMantClientes::editar()
{
    // Without a current row (for example an empty list) nothing happens and the window stays as it
    // was.
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return;
    beginEditing();
    sstAltasClientes->setCurrentIndex(1);
}

QWidget *frmMantClientes::firstMissingValue() const
{
    // Checks Apellido, Nombre, Calle and Número by their bound values, then the origin and
    // employee combos, and returns the first blank. With a surname but no name, txtFields[3] is
    // returned even if the origin combo is empty too.
    for (int i : {2, 3, 4, 5}) {
        if (FormHelpers::isBlank(txtFields[i]->boundValue()))
            return txtFields[i];
    }
    for (DataCombo *combo : {dtcOrigenes, dtcEmpleados}) {
        if (FormHelpers::isBlank(combo->BoundText()))
            return combo;
    }
    return nullptr;
}

bool frmMantClientes::guardar()
{
    // Returns true only after the row is written, the list reread, editing ended and the list tab
    // shown. The "Nuevo" command relies on this to start a new row only after the pending one is
    // saved.
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return false;
    if (QWidget *missing = firstMissingValue()) {
        focusField(missing);
        MsgBox(QStringLiteral("Todos los datos en rojo son requeridos."), Msg::OKOnly);
        return false;
    }
    // A picker without a date writes none: an empty date stays empty.
    adcClientes->setValue(QStringLiteral("FechaIngreso"),
                          dtpFecIngreso->hasDate() ? QVariant(dtpFecIngreso->date()) : QVariant());
    adcClientes->setValue(QStringLiteral("FechaUltimoContacto"),
                          dtpFecUltContacto->hasDate() ? QVariant(dtpFecUltContacto->date()) : QVariant());
    // An empty priority (no item chosen) leaves the column untouched, so an edited client keeps
    // whatever value is stored.
    if (!cboPrioridad->currentText().isEmpty())
        adcClientes->setValue(QStringLiteral("Prioridad"), cboPrioridad->currentText());
    // A refused write keeps the row pending with what the user typed.
    if (!protegido([this] { adcClientes->Update(); }))
        return false;
    // The list is reread after the write, so the grid shows the saved row, and then the list tab
    // is shown.
    requery();
    endEditing();
    sstAltasClientes->setCurrentIndex(0);
    return true;
}

bool frmMantClientes::requery()
{
    // Returns false when the refresh fails inside protegido. buscar uses this to go back to the
    // list it replaced.
    return protegido([this] { adcClientes->Refresh(); });
}

void frmMantClientes::restoreRecordSource(const QString &sql, const QVariantList &params)
{
    // Sets the statement and its parameters together, then rereads. Its own result is not checked.
    adcClientes->setRecordSource(sql, params);
    requery();
}

void frmMantClientes::buscar()
{
    // A cancelled dialog or text of only spaces changes nothing.
    const InputBoxResult answer = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"));
    const QString text = answer.text.trimmed();
    if (!answer.accepted || text.isEmpty())
        return;
    // The current statement and parameters are kept so that a failed search shows the list the
    // user had before, whether that was the full list, an earlier search or a listing's matching.
    const QString previous = adcClientes->RecordSource();
    const QVariantList previousParams = adcClientes->RecordSourceParams();
    // Keeps the clients whose APELLIDO contains the typed text. The text goes in as a parameter
    // prepared by SpanishOrder::searchValue, not pasted into the statement.
    adcClientes->setRecordSource(QStringLiteral("SELECT * FROM CLIENTES WHERE ")
                                     + SpanishOrder::containsCondition(QStringLiteral("APELLIDO"))
                                     + SpanishOrder::orderBy(QStringLiteral("APELLIDO, NOMBRE")),
                                 {SpanishOrder::searchValue(text)});
    if (!requery())
        restoreRecordSource(previous, previousParams);
}

void frmMantClientes::cancelar()
{
    // The typed input is dropped first. The move to the first row is skipped on an empty list.
    discardInput();
    if (FormHelpers::rowCount(adcClientes) > 0)
        adcClientes->MoveFirst();
    endEditing();
}

void frmMantClientes::onStateChanged()
{
    // Box 0 is editable only while adding; editing and browsing keep the stored number fixed.
    txtFields[0]->setEnabled(state() == State::Adding);
}

void frmMantClientes::showClients(const QString &sql, const QVariantList &values)
{
    // If confirmDiscard returns false, the list and any pending row stay as they are.
    if (!confirmDiscard())
        return;
    adcClientes->setRecordSource(sql, values);
    requery();
}

void frmMantClientes::busca()
{
    // A new row has no ClienteId yet.
    if (adcClientes->editMode() == DataControl::adEditAdd || !FormHelpers::hasCurrentRow(adcClientes)) {
        MsgBox(QStringLiteral("Seleccione primero un cliente"), Msg::OKOnly, QStringLiteral("Atención"));
        return;
    }
    // Reads the id before opening the profile window, which is then pointed at this client. The
    // hourglass lasts until mostrarPerfilDe returns; that method's result is not used here.
    const qlonglong clienteId = adcClientes->value(QStringLiteral("ClienteId")).toLongLong();
    Hourglass busy;
    Windows::showAs<frmMantInteresados>()->mostrarPerfilDe(clienteId);
}

// ---- events

void frmMantClientes::adcClientes_MoveComplete()
{
    // Without a current row, for example on an empty list, the dates and priority keep what they
    // showed.
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return;
    // Empty values show as empty, never as the previous client's.
    const QVariant ingreso = adcClientes->value(QStringLiteral("FechaIngreso"));
    const QVariant contacto = adcClientes->value(QStringLiteral("FechaUltimoContacto"));
    // A null value, or one that does not convert to a valid date, clears the picker instead of
    // loading it.
    if (ingreso.isNull() || !ingreso.toDate().isValid())
        dtpFecIngreso->setNoDate();
    else
        dtpFecIngreso->loadValue(ingreso);
    if (contacto.isNull() || !contacto.toDate().isValid())
        dtpFecUltContacto->setNoDate();
    else
        dtpFecUltContacto->loadValue(contacto);
    // An empty or unlisted priority gives index -1 and a blank combo.
    cboPrioridad->setCurrentIndex(kPrioridades.indexOf(adcClientes->value(QStringLiteral("Prioridad")).toString()));
}

bool frmMantClientes::eventFilter(QObject *watched, QEvent *event)
{
    // Other events, and focus-outs of other watched objects, pass straight on to the base filter.
    if (event->type() == QEvent::FocusOut &&
        (watched == txtFields[kHomePhone1] || watched == txtFields[kHomePhone2])) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move to another control counts as leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            PhoneCheck::run(static_cast<BoundTextBox *>(watched)->text());
    }
    // The base filter's result is returned, so the event still reaches the box.
    return QWidget::eventFilter(watched, event);
}
