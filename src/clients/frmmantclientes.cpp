#include "frmmantclientes.h"

#include "formhelpers.h"
#include "phonecheck.h"

#include "platform/appinfo.h"
#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dberror.h"
#include "platform/protegido.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

VARNOQUE_REGISTER_WINDOW(frmMantClientes)

const QString frmMantClientes::kDesignQuery = QStringLiteral("SELECT * FROM CLIENTES ORDER BY APELLIDO,NOMBRE ASC");

namespace {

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

const int kHomePhone1 = 8;
const int kHomePhone2 = 9;

const QString kGridCaption = QStringLiteral("LISTA DE CLIENTES");
const QString kTypeAheadHint = QStringLiteral("Escriba las primeras letras del apellido para ir al cliente");
const QStringList kPrioridades = {QStringLiteral("Baja"), QStringLiteral("Normal"), QStringLiteral("Alta")};

// Searches ignore case, accented capitals included; SQLite's LOWER folds ASCII only.
QString foldedColumn(const QString &column)
{
    static const char *const pairs[][2] = {{"Á", "á"}, {"É", "é"}, {"Í", "í"}, {"Ó", "ó"},
                                           {"Ú", "ú"}, {"Ü", "ü"}, {"Ñ", "ñ"}};
    QString expr = column;
    for (const auto &p : pairs)
        expr = QStringLiteral("REPLACE(%1,'%2','%3')").arg(expr, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return QStringLiteral("LOWER(%1)").arg(expr);
}

} // namespace

frmMantClientes::frmMantClientes(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMantClientes"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppInfo::caption(QStringLiteral("Mantenimiento de Clientes")));

    adcClientes = FormHelpers::dataControl(this, QStringLiteral("adcClientes"), kDesignQuery);
    // Every list of this window is over CLIENTES, also a join handed over by a listing's matching.
    adcClientes->setBaseTable(QStringLiteral("CLIENTES"), QStringLiteral("ClienteId"));
    adcOrigenes = FormHelpers::dataControl(this, QStringLiteral("adcOrigenes"), QStringLiteral("SELECT * FROM ORIGENES"));
    adcEmpleados = FormHelpers::dataControl(this, QStringLiteral("adcEmpleados"), QStringLiteral("SELECT * FROM EMPLEADOS"));

    buildLayout();
    connect(adcClientes, &DataControl::moveComplete, this, &frmMantClientes::adcClientes_MoveComplete);
    connect(dtgClientes, &DataGrid::keyPressed, this, &frmMantClientes::dtgClientes_KeyPress);
    loadLists();

    // Browse state.
    setTextBoxesEnabled(0, false);
    setEditControlsEnabled(false);
    setCommandEnabled(Guardar, false);
    setCommandEnabled(Cancelar, false);
}

void frmMantClientes::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    sstAltasClientes = new QTabWidget(this);
    sstAltasClientes->setObjectName(QStringLiteral("sstAltasClientes"));
    main->addWidget(sstAltasClientes, 1);

    for (int i = 0; i < kFieldCount; ++i) {
        txtFields[i] = new BoundTextBox(this);
        txtFields[i]->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        lblLabels[i] = new QLabel(QString::fromUtf8(kFields[i].caption), this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        lblLabels[i]->setBuddy(txtFields[i]);
        if (kFields[i].required)
            FormHelpers::markRequired(lblLabels[i]);
    }
    txtFields[kHomePhone1]->installEventFilter(this);
    txtFields[kHomePhone2]->installEventFilter(this);

    // Tab 0: the list.
    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *listLayout = new QVBoxLayout(frame1);
    dtgClientes = new DataGrid(frame1);
    dtgClientes->setObjectName(QStringLiteral("dtgClientes"));
    dtgClientes->setDataSource(adcClientes);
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
    cboPrioridad->setCurrentIndex(-1);
    dtpFecIngreso = new BoundDatePicker(fraInmobiliaria);
    dtpFecIngreso->setObjectName(QStringLiteral("dtpFecIngreso"));
    dtpFecUltContacto = new BoundDatePicker(fraInmobiliaria);
    dtpFecUltContacto->setObjectName(QStringLiteral("dtpFecUltContacto"));
    dtcEmpleados = new DataCombo(fraInmobiliaria);
    dtcEmpleados->setObjectName(QStringLiteral("dtcEmpleados"));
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
        if (row.control == dtpFecIngreso) {
            // The entry date is kept but not shown.
            label->setVisible(false);
            dtpFecIngreso->setVisible(false);
        }
        ++r;
    }
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    sstAltasClientes->addTab(fraInmobiliaria, QStringLiteral("Datos de la Inmobiliaria"));

    for (int i = 0; i < kFieldCount; ++i)
        txtFields[i]->bind(adcClientes, QString::fromLatin1(kFields[i].column));

    // Command bar.
    const struct {
        const char *caption;
        const char *tip;
    } commands[] = {{"Nuevo", "Ingresar un nuevo Cliente"},
                    {"Editar", "Modificar el Cliente seleccionado"},
                    {"Guardar", "Guardar los cambios"},
                    {"Imprimir", "Actualiza la lista de clientes"},
                    {"Buscar", "Buscar clientes por apellido"},
                    {"Actualizar", "Muestra todos los datos"},
                    {"Cancelar", "Cancela la operación"},
                    {"Busca", "Ingrese aquí lo que busca el cliente"},
                    {"Cerrar", "Cerrar y volver al menú"}};
    auto *bar = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        cmdMenu[i] = FormHelpers::commandButton(this, QStringLiteral("cmdMenu"), i,
                                                QString::fromUtf8(commands[i].caption),
                                                QString::fromUtf8(commands[i].tip));
        connect(cmdMenu[i], &QPushButton::clicked, this, [this, i] { cmdMenu_Click(i); });
        bar->addWidget(cmdMenu[i]);
    }
    main->addLayout(bar);
    resize(760, 480);
}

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
    dtcOrigenes->bind(adcClientes, QStringLiteral("OrigenId"));
    dtcEmpleados->bind(adcClientes, QStringLiteral("EmpleadoId"));
    try {
        adcOrigenes->Refresh();
        adcEmpleados->Refresh();
        dtcOrigenes->setRowSource(adcOrigenes, QStringLiteral("Descripcion"), QStringLiteral("OrigenId"));
        dtcEmpleados->setRowSource(adcEmpleados, QStringLiteral("Nombre"), QStringLiteral("EmpleadoId"));
    } catch (const DbError &e) {
        MostrarError(e);
    }
    // The clients are listed even when a combo's list could not be read.
    requery();
}

// The window stays open while origins and employees are added elsewhere: a row begun or edited offers them.
void frmMantClientes::refreshLookups()
{
    try {
        adcOrigenes->Refresh();
        adcEmpleados->Refresh();
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

// ---- commands

void frmMantClientes::cmdMenu_Click(int index)
{
    protegido([&] {
        switch (index) {
        case Nuevo:
            // Beginning a row while another is being edited saves that one first: no typing is lost.
            if (!editing() || guardar())
                nuevo();
            break;
        case Editar: editar(); break;
        case Guardar: guardar(); break;
        case Imprimir:
            if (!refusedWhileEditing())
                requery();
            break;
        case Buscar:
            if (!refusedWhileEditing())
                buscar();
            break;
        case Actualizar:
            if (refusedWhileEditing())
                break;
            adcClientes->setRecordSource(kDesignQuery);
            requery();
            break;
        case Cancelar: cancelar(); break;
        case Busca: busca(); break;
        case Cerrar: close(); break;
        default: break;
        }
    });
}

void frmMantClientes::nuevo()
{
    // The number follows the last row of the list as it stands, not the table's largest key.
    long last = 1;
    const int count = FormHelpers::rowCount(adcClientes);
    if (count > 0) {
        Recordset &rs = adcClientes->recordset();
        last = rs.valueAt(count - 1, rs.fieldIndex(QStringLiteral("ClienteId"))).toLongLong();
    }
    if (!adcClientes->isOpen())
        adcClientes->Refresh();
    refreshLookups();
    adcClientes->AddNew();
    adcClientes->setValue(QStringLiteral("Codigo"), qlonglong(last + 1));

    setTextBoxesEnabled(0, true);
    setCommandEnabled(Nuevo, false);
    setCommandEnabled(Busca, false);
    setCommandEnabled(Guardar, true);
    setCommandEnabled(Cancelar, true);
    setEditControlsEnabled(true);
    dtgClientes->setEnabled(false);
    // The priority list shows the new row's, none: a new client takes no other client's priority.
    dtpFecIngreso->setValue(QDate::currentDate());
    dtpFecUltContacto->setValue(QDate::currentDate());
    sstAltasClientes->setCurrentIndex(1);
}

void frmMantClientes::editar()
{
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return;
    refreshLookups();
    setTextBoxesEnabled(1, true);
    setCommandEnabled(Editar, false);
    setCommandEnabled(Busca, false);
    setCommandEnabled(Guardar, true);
    setCommandEnabled(Cancelar, true);
    setEditControlsEnabled(true);
    dtgClientes->setEnabled(false);
    sstAltasClientes->setCurrentIndex(1);
}

bool frmMantClientes::requiredValuesPresent() const
{
    for (int i : {2, 3, 4, 5}) {
        if (FormHelpers::isBlank(txtFields[i]->boundValue()))
            return false;
    }
    return !FormHelpers::isBlank(dtcOrigenes->BoundText()) && !FormHelpers::isBlank(dtcEmpleados->BoundText());
}

// "Guardar" is enabled exactly while a row is being entered or edited.
bool frmMantClientes::editing() const
{
    return cmdMenu[Guardar]->isEnabled();
}

// Re-reading the list would drop the row being edited: the user saves or cancels it first.
bool frmMantClientes::refusedWhileEditing()
{
    if (!editing())
        return false;
    MsgBox(QStringLiteral("Guarde o cancele primero los cambios del cliente."), Msg::OKOnly,
           QStringLiteral("Atención"));
    return true;
}

bool frmMantClientes::guardar()
{
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return false;
    if (!requiredValuesPresent()) {
        MsgBox(QStringLiteral("Todos los datos en rojo son requeridos."), Msg::OKOnly);
        return false;
    }
    // A picker without a date writes none: an empty date stays empty.
    adcClientes->setValue(QStringLiteral("FechaIngreso"),
                          dtpFecIngreso->hasDate() ? QVariant(dtpFecIngreso->date()) : QVariant());
    adcClientes->setValue(QStringLiteral("FechaUltimoContacto"),
                          dtpFecUltContacto->hasDate() ? QVariant(dtpFecUltContacto->date()) : QVariant());
    if (!cboPrioridad->currentText().isEmpty())
        adcClientes->setValue(QStringLiteral("Prioridad"), cboPrioridad->currentText());
    try {
        adcClientes->Update();
    } catch (const DbError &e) {
        // The row stays pending with what the user typed.
        MostrarError(e);
        return false;
    }
    requery();

    setTextBoxesEnabled(1, false);
    for (int i : {Nuevo, Editar, Buscar, Busca})
        setCommandEnabled(i, true);
    setCommandEnabled(Guardar, false);
    setCommandEnabled(Cancelar, false);
    setEditControlsEnabled(false);
    dtgClientes->setEnabled(true);
    sstAltasClientes->setCurrentIndex(0);
    return true;
}

bool frmMantClientes::requery()
{
    return protegido([this] { adcClientes->Refresh(); });
}

void frmMantClientes::restoreRecordSource(const QString &sql, const QVariantList &params)
{
    adcClientes->setRecordSource(sql, params);
    requery();
}

void frmMantClientes::buscar()
{
    const InputBoxResult answer = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"));
    const QString text = answer.text.trimmed();
    if (!answer.accepted || text.isEmpty())
        return;
    const QString previous = adcClientes->RecordSource();
    const QVariantList previousParams = adcClientes->RecordSourceParams();
    adcClientes->setRecordSource(
        QStringLiteral("SELECT * FROM CLIENTES WHERE INSTR(%1,?)>0").arg(foldedColumn(QStringLiteral("APELLIDO"))),
        {text.toLower()});
    if (!requery())
        restoreRecordSource(previous, previousParams);
}

void frmMantClientes::cancelar()
{
    adcClientes->CancelUpdate();
    if (FormHelpers::rowCount(adcClientes) > 0)
        adcClientes->MoveFirst();
    setTextBoxesEnabled(1, false);
    setCommandEnabled(Nuevo, true);
    setCommandEnabled(Editar, true);
    setCommandEnabled(Buscar, true);
    setCommandEnabled(Guardar, false);
    setCommandEnabled(Cancelar, false);
    dtgClientes->setEnabled(true);
}

void frmMantClientes::busca()
{
    // A new row has no ClienteId yet.
    if (adcClientes->editMode() == DataControl::adEditAdd || !FormHelpers::hasCurrentRow(adcClientes)) {
        MsgBox(QStringLiteral("Seleccione primero un cliente"), Msg::OKOnly, QStringLiteral("Atención"));
        return;
    }
    const qlonglong clienteId = adcClientes->value(QStringLiteral("ClienteId")).toLongLong();
    Hourglass busy;
    QWidget *window = Windows::show(QStringLiteral("frmMantInteresados"));
    if (!window)
        return;
    window->setProperty("clienteid", clienteId);
    auto *adcInteresados = window->findChild<DataControl *>(QStringLiteral("adcInteresados"));
    if (!adcInteresados)
        return;
    adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=") +
                                    QString::number(clienteId));
    adcInteresados->Refresh();
    if (adcInteresados->recordset().RecordCount() == 0)
        QMetaObject::invokeMethod(window, "cmdMenu_Click", Q_ARG(int, 0));
}

// ---- events

void frmMantClientes::adcClientes_MoveComplete()
{
    if (!FormHelpers::hasCurrentRow(adcClientes))
        return;
    // Empty values show as empty, never as the previous client's.
    const QVariant ingreso = adcClientes->value(QStringLiteral("FechaIngreso"));
    const QVariant contacto = adcClientes->value(QStringLiteral("FechaUltimoContacto"));
    if (ingreso.isNull() || !ingreso.toDate().isValid())
        dtpFecIngreso->setNoDate();
    else
        dtpFecIngreso->loadValue(ingreso);
    if (contacto.isNull() || !contacto.toDate().isValid())
        dtpFecUltContacto->setNoDate();
    else
        dtpFecUltContacto->loadValue(contacto);
    cboPrioridad->setCurrentIndex(kPrioridades.indexOf(adcClientes->value(QStringLiteral("Prioridad")).toString()));
}

void frmMantClientes::dtgClientes_KeyPress(QKeyEvent *event, bool &handled)
{
    const QString key = event->text();
    if (key.isEmpty() || key.at(0) == QChar(0))
        return;
    if (key.at(0) == QChar(8)) {
        handled = true;
        TextoBusqueda.clear();
        if (FormHelpers::rowCount(adcClientes) > 0)
            adcClientes->MoveFirst();
        dtgClientes->setCaption(kTypeAheadHint);
        return;
    }
    if (!key.at(0).isPrint())
        return;
    // The grid is read-only: the key only drives the search.
    handled = true;
    TextoBusqueda += key;
    dtgClientes->setCaption(QStringLiteral("Búsqueda: ") + TextoBusqueda + QStringLiteral(" (BackSapce comienza de nuevo)"));
    if (!adcClientes->isOpen() || adcClientes->editMode() == DataControl::adEditAdd)
        return;
    Recordset &rs = adcClientes->recordset();
    if (rs.find(QStringLiteral("APELLIDO"), QStringLiteral(">="), TextoBusqueda))
        adcClientes->moveTo(rs.currentRow());
}

bool frmMantClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == txtFields[kHomePhone1] || watched == txtFields[kHomePhone2])) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move to another control counts as leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            PhoneCheck::run(static_cast<BoundTextBox *>(watched)->text());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- enabling

void frmMantClientes::setTextBoxesEnabled(int from, bool enabled)
{
    for (int i = from; i < kFieldCount; ++i)
        txtFields[i]->setEnabled(enabled);
}

void frmMantClientes::setEditControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(dtcOrigenes), static_cast<QWidget *>(dtcEmpleados),
                       static_cast<QWidget *>(dtpFecUltContacto), static_cast<QWidget *>(dtpFecIngreso),
                       static_cast<QWidget *>(cboPrioridad)})
        w->setEnabled(enabled);
}

void frmMantClientes::setCommandEnabled(int index, bool enabled)
{
    cmdMenu[index]->setEnabled(enabled);
}
