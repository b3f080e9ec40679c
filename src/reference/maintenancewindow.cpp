#include "maintenancewindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "platform/appinfo.h"
#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"

MaintenanceWindow::MaintenanceWindow(const QString &name, const QString &designCaption, QWidget *parent)
    : QWidget(parent)
    , m_datos(new DataControl(this))
    , m_grid(new DataGrid(this))
    , m_form(new QFormLayout)
    , m_buttonRow(new QHBoxLayout)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppInfo::caption(designCaption));

    m_datos->setObjectName(QStringLiteral("adcDatos"));
    m_datos->setConnectionString(QStringLiteral("DSN=VARNOQUE"));
    m_grid->setObjectName(QStringLiteral("dtgLista"));
    m_grid->setDataSource(m_datos);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_form);
    layout->addLayout(m_buttonRow);
    resize(640, 480);

    // Whatever completed a change of a row, a new one may be begun.
    connect(m_datos, &DataControl::recordChangeComplete, this, [this] { enable(Command::Nuevo, true); });
}

void MaintenanceWindow::setList(const QString &listSql, const QString &baseTable, const QString &keyColumn)
{
    m_listSql = listSql;
    m_datos->setBaseTable(baseTable, keyColumn);
    m_datos->setRecordSource(listSql);
}

void MaintenanceWindow::setGrid(const QString &caption, const QVector<GridColumn> &columns)
{
    m_grid->setCaption(caption);
    m_grid->setColumns(columns);
}

BoundTextBox *MaintenanceWindow::addField(int index, const QString &column, const QString &label, int maxLength,
                                          bool editable)
{
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("lblLabels_%1").arg(index));
    auto *box = new BoundTextBox(this);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    box->setMaxLength(maxLength);
    box->bind(m_datos, column);
    box->setEnabled(false);
    caption->setBuddy(box);
    m_form->addRow(caption, box);
    m_fields.insert(index, box);
    m_bindings.append(box);
    if (editable)
        m_editables.append(box);
    return box;
}

DataCombo *MaintenanceWindow::addLookup(const Lookup &lookup)
{
    auto *rows = new DataControl(this);
    rows->setObjectName(lookup.dataControl);
    rows->setConnectionString(QStringLiteral("DSN=VARNOQUE"));
    rows->setRecordSource(lookup.rowSource);
    try {
        rows->Refresh();
    } catch (const DbError &e) {
        MostrarError(e); // the combo stays empty; the rest of the window works
    }

    auto *label = new QLabel(lookup.label, this);
    label->setObjectName(QStringLiteral("lblLabels_%1").arg(lookup.labelIndex));
    auto *combo = new DataCombo(this);
    combo->setObjectName(lookup.combo);
    combo->setRowSource(rows, lookup.listField, lookup.boundColumn);
    combo->bind(m_datos, lookup.dataField);
    combo->setEnabled(false);
    label->setBuddy(combo);
    m_form->addRow(label, combo);
    m_editables.append(combo);
    m_bindings.append(combo);
    m_lookupRows.append(rows);
    return combo;
}

void MaintenanceWindow::addNote(QLabel *note)
{
    note->setWordWrap(true);
    m_form->addRow(note);
}

void MaintenanceWindow::setButtons(const QVector<CommandButton> &buttons)
{
    for (const CommandButton &b : buttons) {
        auto *push = new QPushButton(b.caption, this);
        push->setObjectName(QStringLiteral("cmdMenu_%1").arg(b.index));
        push->setToolTip(b.toolTip);
        const bool onAtOpen = b.command != Command::Guardar && b.command != Command::Cancelar;
        push->setEnabled(onAtOpen);
        const int index = b.index;
        connect(push, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
        m_buttonRow->addWidget(push);
        m_buttonsByIndex.insert(b.index, push);
        m_buttons.insert(b.command, push);
        m_commands.insert(b.index, b.command);
    }
}

void MaintenanceWindow::openList()
{
    requery();
}

void MaintenanceWindow::cmdMenu_Click(int Index)
{
    if (!m_buttonsByIndex.contains(Index))
        return;
    protegido([&] {
        switch (m_commands.value(Index)) {
        case Command::Nuevo: nuevo(); break;
        case Command::Editar: editar(); break;
        case Command::Guardar: guardar(); break;
        case Command::Imprimir: imprimir(); break;
        case Command::Buscar: buscar(); break;
        case Command::Actualizar: actualizar(); break;
        case Command::Cancelar: cancelar(); break;
        case Command::Cerrar: close(); break;
        }
    });
}

bool MaintenanceWindow::hasCurrentRow() const
{
    const Recordset *rs = m_datos->recordsetOrNull();
    return m_datos->isOpen() && rs && rs->hasCurrentRow();
}

bool MaintenanceWindow::hasPendingChanges() const
{
    return m_state == State::Adding || m_datos->hasPendingChanges();
}

bool MaintenanceWindow::refusedWhilePending()
{
    if (!hasPendingChanges())
        return false;
    MsgBox(QStringLiteral("Guarde o cancele los cambios antes de continuar."), Msg::OKOnly | Msg::Exclamation,
           QStringLiteral("Atención"));
    return true;
}

bool MaintenanceWindow::requery()
{
    return protegido([this] { m_datos->Refresh(); });
}

void MaintenanceWindow::nuevo()
{
    // A row being added or edited is saved first, with the same check as "Guardar".
    if (m_state != State::Browsing && guardar() != SaveResult::Written)
        return;
    rereadLookups();
    m_datos->AddNew();
    m_state = State::Adding;
    setFieldsEnabled(true);
    enable(Command::Nuevo, false);
    enable(Command::Guardar, true);
    enable(Command::Cancelar, true);
}

void MaintenanceWindow::editar()
{
    if (m_state != State::Adding && !hasCurrentRow())
        return; // nothing to edit
    if (m_state == State::Browsing) {
        rereadLookups();
        m_state = State::Editing;
    }
    setFieldsEnabled(true);
    enable(Command::Editar, false);
    enable(Command::Guardar, true);
}

MaintenanceWindow::SaveResult MaintenanceWindow::guardar()
{
    if (m_state == State::Browsing)
        return SaveResult::Written;
    SaveResult result = SaveResult::Written;
    if (m_state == State::Adding || hasCurrentRow()) {
        switch (checkRow()) {
        case Verdict::Keep:
            return SaveResult::Kept;
        case Verdict::Discard:
            discardPending();
            result = SaveResult::Discarded;
            break;
        case Verdict::Write:
            if (hasPendingChanges()) {
                beforeWrite();
                try {
                    m_datos->Update();
                } catch (const DbError &e) {
                    afterFailedWrite();
                    MostrarError(e);
                    return SaveResult::Kept;
                }
            }
            break;
        }
    }
    requery();
    backToBrowsing();
    return result;
}

void MaintenanceWindow::actualizar()
{
    if (refusedWhilePending())
        return;
    m_datos->setRecordSource(m_listSql);
    requery();
}

void MaintenanceWindow::cancelar()
{
    discardPending();
    if (m_datos->isOpen() && m_datos->recordset().RecordCount() > 0)
        m_datos->MoveFirst();
    backToBrowsing();
}

void MaintenanceWindow::discardPending()
{
    if (m_datos->isOpen()) {
        try {
            m_datos->CancelUpdate();
        } catch (const DbError &) {
            // nothing was pending
        }
    }
    for (Binding *b : m_bindings)
        b->clearChanged();
}

void MaintenanceWindow::backToBrowsing()
{
    m_state = State::Browsing;
    setFieldsEnabled(false);
    enable(Command::Nuevo, true);
    enable(Command::Editar, true);
    enable(Command::Buscar, true);
    enable(Command::Guardar, false);
    enable(Command::Cancelar, false);
}

// A row added meanwhile in another window (a new department for a zone) is offered in the combos.
void MaintenanceWindow::rereadLookups()
{
    for (DataControl *rows : std::as_const(m_lookupRows)) {
        try {
            rows->Refresh();
        } catch (const DbError &e) {
            MostrarError(e); // the combo keeps what it listed
        }
    }
}

void MaintenanceWindow::setFieldsEnabled(bool enabled)
{
    for (QWidget *w : std::as_const(m_editables))
        w->setEnabled(enabled);
    // Moving to another row would leave the pending one behind.
    m_grid->setEnabled(!enabled);
    if (enabled && !m_editables.isEmpty())
        m_editables.first()->setFocus();
}

void MaintenanceWindow::enable(Command command, bool enabled)
{
    if (QPushButton *push = m_buttons.value(command))
        push->setEnabled(enabled);
}

void MaintenanceWindow::closeEvent(QCloseEvent *event)
{
    // A pending addition or change is never written behind the user's back.
    discardPending();
    QWidget::closeEvent(event);
}
