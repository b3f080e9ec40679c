/*
 * Builds a browse-and-edit window: a grid over one data control above a form of bound text boxes
 * and lookup combos, with a row of command buttons. A subclass's constructor fills it with
 * setList, setGrid, addField, addLookup and setButtons, then openList reads the rows. The commands
 * move it between browsing, adding and editing; guardar is the one path that writes, calling the
 * subclass's checkRow, beforeWrite and afterFailedWrite around the data control's Update. nuevo
 * goes through guardar first, so a row in progress is never left unchecked.
 */
#include "maintenancewindow.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/protegido.h"
#include "platform/widgets/lookupcombo.h"

MaintenanceWindow::MaintenanceWindow(const QString &name, const QString &designCaption, QWidget *parent)
    : EditorWindow(name, designCaption, parent)
    , m_datos(new DataControl(this))
    , m_grid(new DataGrid(this))
    , m_form(new QFormLayout)
{
    m_datos->setObjectName(QStringLiteral("adcDatos"));
    setMainData(m_datos);
    m_grid->setObjectName(QStringLiteral("dtgLista"));
    m_grid->setDataSource(m_datos);
    lockWhileEditing(m_grid);

    auto *layout = new QVBoxLayout(this);
    // Stretch 1 gives the grid any extra height; the form keeps the height its rows need.
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_form);
    resize(640, 480);
}

void MaintenanceWindow::setList(const QString &listSql, const QString &baseTable, const QString &keyColumn)
{
    // Kept so that actualizar can restore it after a command such as "Buscar" changed the record
    // source.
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
    // Every box starts disabled; only the editable ones join editFields().
    box->setEnabled(false);
    caption->setBuddy(box);
    m_form->addRow(caption, box);
    m_fields.insert(index, box);
    // m_bindings is what discardOwnInput walks to clear change flags.
    m_bindings.append(box);
    if (editable)
        editFields().add(box);
    return box;
}

DataCombo *MaintenanceWindow::addLookup(const Lookup &lookup)
{
    auto *combo = new LookupCombo({lookup.combo, lookup.dataControl, lookup.rowSource, lookup.listField,
                                   lookup.boundColumn},
                                  this);
    // The combo's own rows are handed to the editor window alongside the main data.
    EditorWindow::addLookup(combo->rows());
    auto *label = new QLabel(lookup.label, this);
    label->setObjectName(QStringLiteral("lblLabels_%1").arg(lookup.labelIndex));
    combo->bind(m_datos, lookup.dataField);
    combo->setEnabled(false);
    label->setBuddy(combo);
    m_form->addRow(label, combo);
    // Lookups always join editFields(); they have no read-only variant.
    editFields().add(combo);
    m_bindings.append(combo);
    return combo;
}

void MaintenanceWindow::addNote(QLabel *note)
{
    note->setWordWrap(true);
    m_form->addRow(note);
}

// Browsing offers "Nuevo" and "Editar"; a row being added offers "Editar", "Guardar" and "Cancelar"; a row
// being edited "Nuevo" (which saves it first) and "Guardar". The other commands serve in every state.
void MaintenanceWindow::setButtons(const QVector<CommandButton> &buttons)
{
    QVector<EditorWindow::Command> commands;
    for (const CommandButton &b : buttons) {
        std::function<void()> run;
        Effect effect = Effect::Plain;
        Usable usable = kAlways;
        switch (b.command) {
        case Command::Nuevo: run = [this] { nuevo(); }; usable = kNotWhileAdding; break;
        case Command::Editar: run = [this] { editar(); }; usable = kNotWhileEditing; break;
        case Command::Guardar: run = [this] { guardar(); }; usable = kOnlyWhileEditing; break;
        case Command::Imprimir: run = [this] { imprimir(); }; break;
        // "Buscar" and "Actualizar" are marked as rereading the list, unlike the other commands.
        case Command::Buscar: run = [this] { buscar(); }; effect = Effect::Rereads; break;
        case Command::Actualizar: run = [this] { actualizar(); }; effect = Effect::Rereads; break;
        case Command::Cancelar: run = [this] { cancelar(); }; usable = kOnlyWhileAdding; break;
        case Command::Cerrar: run = [this] { close(); }; break;
        }
        commands.append({b.index, b.caption, b.toolTip, run, effect, usable});
    }
    // The buttons go below the form in the window's vertical layout.
    layout()->addWidget(addCommands(commands));
}

void MaintenanceWindow::openList()
{
    requery();
}

bool MaintenanceWindow::requery()
{
    // False when the refresh fails; the failure is caught inside protegido.
    return protegido([this] { m_datos->Refresh(); });
}

void MaintenanceWindow::nuevo()
{
    // A row being added or edited is saved first, with the same check as "Guardar".
    if (isEditing() && guardar() != SaveResult::Written)
        return;
    // The new row is started before the state changes to adding.
    m_datos->AddNew();
    beginAdding();
}

void MaintenanceWindow::editar()
{
    // Acts only when browsing with a current row; while adding or editing it changes nothing.
    if (state() != State::Adding && !hasCurrentRow())
        return; // nothing to edit
    if (state() == State::Browsing)
        beginEditing();
}

MaintenanceWindow::SaveResult MaintenanceWindow::guardar()
{
    // Nothing in progress counts as written, so nuevo goes on to add.
    if (!isEditing())
        return SaveResult::Written;
    SaveResult result = SaveResult::Written;
    // Editing with no current row skips the check and only ends editing below.
    if (state() == State::Adding || hasCurrentRow()) {
        switch (checkRow()) {
        case Verdict::Keep:
            return SaveResult::Kept;
        case Verdict::Discard:
            discardInput();
            result = SaveResult::Discarded;
            break;
        case Verdict::Write:
            // An unchanged edit writes nothing; an addition is written even with untouched fields.
            if (m_datos->hasPendingChanges() || state() == State::Adding) {
                beforeWrite();
                // A failed write leaves the row open as it was, after the subclass has undone what
                // beforeWrite changed.
                if (!protegido([this] { m_datos->Update(); })) {
                    afterFailedWrite();
                    return SaveResult::Kept;
                }
            }
            break;
        }
    }
    // After a write or a discard the list is read again and editing ends; Discarded tells nuevo
    // not to add.
    requery();
    endEditing();
    return result;
}

void MaintenanceWindow::actualizar()
{
    // The list SQL comes back before the reread, undoing a search.
    m_datos->setRecordSource(m_listSql);
    requery();
}

void MaintenanceWindow::cancelar()
{
    discardInput();
    // MoveFirst only with rows, since an empty list has no row to move to.
    if (rowCount() > 0)
        m_datos->MoveFirst();
    endEditing();
}

void MaintenanceWindow::discardOwnInput()
{
    // Every bound text box and combo drops its changed flag.
    for (Binding *b : std::as_const(m_bindings))
        b->clearChanged();
}
