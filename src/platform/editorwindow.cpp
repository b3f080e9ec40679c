/*
 * Runs a window that browses, adds and edits the rows of a main data control. Command buttons are
 * kept by index, each with its own enabled state. While a row is being added or edited, the
 * command's description can force a button on or off instead of that state. setState moves the
 * window between browsing, adding and editing: it switches the edit fields and the locked widgets,
 * shows the buttons, then calls the onStateChanged hook. Lookup lists are read again when editing
 * begins and when the window is returned to. Closing asks before any pending input is dropped.
 * FieldGroup holds weak pointers, so widgets destroyed meanwhile are skipped.
 */
#include "editorwindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

#include "activationwatch.h"
#include "appinfo.h"
#include "datacontrol.h"
#include "dialogs.h"
#include "protegido.h"
#include "session.h"
#include "windows.h"

// ---- FieldGroup

void FieldGroup::add(QWidget *widget)
{
    // Null pointers and repeats are ignored, so a widget added twice is switched only once.
    if (widget && !contains(widget))
        m_widgets.append(widget);
}

void FieldGroup::add(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        add(w);
}

void FieldGroup::setEnabled(bool enabled) const
{
    // A widget destroyed since it was added reads as null through QPointer and is skipped.
    for (const QPointer<QWidget> &w : m_widgets)
        if (w)
            w->setEnabled(enabled);
}

bool FieldGroup::contains(const QWidget *widget) const
{
    for (const QPointer<QWidget> &w : m_widgets)
        if (w == widget)
            return true;
    return false;
}

// ---- EditorWindow

EditorWindow::EditorWindow(const QString &name, const QString &designCaption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    // closeEvent checks this attribute to decide whether the stored row is shown again.
    setAttribute(Qt::WA_DeleteOnClose);
    if (!designCaption.isEmpty())
        setWindowTitle(AppInfo::caption(designCaption));
    // Coming back from another window re-reads the lists; a message box does not leave the window.
    connect(new ActivationWatch(this), &ActivationWatch::returned, this, &EditorWindow::activate);
}

QWidget *EditorWindow::addCommands(const QVector<Command> &commands, Qt::Orientation orientation,
                                   const QString &arrayName)
{
    auto *bar = new QWidget(this);
    auto *layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Command &c : commands) {
        auto *button = new QPushButton(c.caption, bar);
        // A command with no name gets one built from the array name and its index: "cmdMenu" and 3
        // give "cmdMenu_3".
        button->setObjectName(c.name.isEmpty() ? QStringLiteral("%1_%2").arg(arrayName).arg(c.index) : c.name);
        button->setToolTip(c.toolTip);
        const int index = c.index;
        // Only the index is captured, so the command is looked up in the table at click time.
        connect(button, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
        layout->addWidget(button);
        m_commands.insert(c.index, CommandSlot{c, button, c.usable.browsing});
    }
    // Buttons added while a row is being added or edited take that state's rules at once.
    showCommands();
    if (orientation == Qt::Vertical)
        layout->addStretch(1);
    return bar;
}

void EditorWindow::cmdMenu_Click(int index)
{
    const auto it = m_commands.constFind(index);
    if (it == m_commands.constEnd() || !it->command.run)
        return;
    // Taken by value so the callable stays valid even if running it changes the command table.
    const Command command = it->command;
    if (command.effect == Effect::Rereads && refusedWhilePending())
        return;
    protegido(command.run);
}

QPushButton *EditorWindow::commandButton(int index) const
{
    // An unknown index gives a default slot, whose button is null.
    return m_commands.value(index).button;
}

bool EditorWindow::commandEnabled(int index) const
{
    QPushButton *b = commandButton(index);
    return b && b->isEnabled();
}

void EditorWindow::setCommandEnabled(int index, bool enabled)
{
    const auto it = m_commands.find(index);
    if (it == m_commands.end())
        return;
    // The state kept here is the command's own; showCommands still lets an adding or editing rule
    // override it.
    it->own = enabled;
    showCommands();
}

void EditorWindow::setCommandsEnabled(std::initializer_list<int> indexes, bool enabled)
{
    for (int i : indexes)
        setCommandEnabled(i, enabled);
}

QStringList EditorWindow::enabledCommands() const
{
    QStringList captions;
    for (const CommandSlot &slot : m_commands)
        if (slot.button && slot.button->isEnabled())
            captions << slot.command.caption;
    return captions;
}

void EditorWindow::applyAccessRule(const AccessRule &rule, bool onRow)
{
    const long level = Sesion::NivelAcceso();
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it) {
        // The rule is asked for each command by access level and index. Unchanged leaves the
        // current own state as it is.
        switch (rule(level, it.key())) {
        case Rule::On: it->own = true; break;
        case Rule::Off: it->own = false; break;
        case Rule::OnIfRow: it->own = onRow; break;
        case Rule::Unchanged: break;
        }
    }
    showCommands();
}

// Every button as its command is now: its own state, or what its description says while a row is added
// or edited.
void EditorWindow::showCommands()
{
    for (const CommandSlot &slot : std::as_const(m_commands)) {
        const Usable &usable = slot.command.usable;
        const Rule rule = m_state == State::Adding ? usable.adding
                          : m_state == State::Editing ? usable.editing
                                                       : Rule::Unchanged;
        // While browsing, the rule is Unchanged, so the own state shows. For example, a command
        // whose adding rule is Off is disabled while adding, and is restored on return to
        // browsing.
        const bool enabled = rule == Rule::On ? true : rule == Rule::Off ? false : slot.own;
        if (slot.button)
            slot.button->setEnabled(enabled);
    }
}

void EditorWindow::lockWhileEditing(QWidget *widget)
{
    m_locked.add(widget);
    // A widget locked while editing is already under way is disabled now, not at the next state
    // change.
    widget->setEnabled(!isEditing());
}

void EditorWindow::addLookup(DataControl *rows)
{
    m_lookups.append(rows);
}

void EditorWindow::rereadLookups()
{
    for (const QPointer<DataControl> &rows : std::as_const(m_lookups))
        if (rows)
            protegido([&] { rows->Refresh(); }); // a list that cannot be read keeps what it had
}

// ---- state

void EditorWindow::setState(State state)
{
    // Set first, so that isEditing, showCommands and the hook all see the new state.
    m_state = state;
    const bool editing = isEditing();
    m_editFields.setEnabled(editing);
    m_locked.setEnabled(!editing);
    showCommands();
    onStateChanged();
}

void EditorWindow::beginAdding()
{
    // The lists are read before the fields are enabled, so they offer the current rows.
    rereadLookups();
    setState(State::Adding);
}

void EditorWindow::beginEditing()
{
    rereadLookups();
    setState(State::Editing);
}

void EditorWindow::endEditing()
{
    setState(State::Browsing);
}

void EditorWindow::focusField(QWidget *field)
{
    if (!field)
        return;
    for (QWidget *w = field; w && w != this; w = w->parentWidget()) {
        // A tab page's parent is the tab widget's inner stack, so the tab widget is the
        // grandparent. Walking up selects every enclosing tab, so the field is visible before it
        // takes focus.
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int page = tabs->indexOf(w);
            if (page >= 0)
                tabs->setCurrentIndex(page);
        }
    }
    field->setFocus();
}

bool EditorWindow::hasCurrentRow() const
{
    const Recordset *rs = m_main ? m_main->recordsetOrNull() : nullptr;
    return m_main && m_main->isOpen() && rs && rs->hasCurrentRow();
}

int EditorWindow::rowCount() const
{
    const Recordset *rs = m_main ? m_main->recordsetOrNull() : nullptr;
    return m_main && m_main->isOpen() && rs ? rs->RecordCount() : 0;
}

bool EditorWindow::hasPendingInput() const
{
    // Pending means editing is under way, or the data control holds changes that are not yet
    // written.
    return isEditing() || (m_main && m_main->hasPendingChanges());
}

void EditorWindow::discardInput()
{
    dropInput(true);
}

void EditorWindow::dropInput(bool showStored)
{
    if (m_main && m_main->isOpen()) {
        // The update is cancelled only when changes are pending, and the row is read again only
        // when there is a current row.
        if (m_main->hasPendingChanges())
            protegido([this] { m_main->CancelUpdate(); });
        // The row is shown as it is stored now: another user may have changed it meanwhile.
        if (showStored && hasCurrentRow())
            protegido([this] { m_main->Resync(); });
    }
    // The window's own input is dropped last, after the data control's.
    discardOwnInput();
}

bool EditorWindow::refusedWhilePending()
{
    if (!hasPendingInput())
        return false;
    MsgBox(QStringLiteral("Guarde o cancele los cambios antes de continuar."), Msg::OKOnly | Msg::Exclamation,
           QStringLiteral("Atención"));
    return true;
}

bool EditorWindow::confirmDiscard()
{
    if (!hasPendingInput())
        return true;
    // The question may come from closing another window: the one whose input it is comes forward.
    if (window()->isVisible()) {
        window()->raise();
        window()->activateWindow();
    }
    // Any answer but Yes keeps the input. Closing a Yes/No box without a button counts as No.
    if (MsgBox(QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"), Msg::YesNo | Msg::Question,
               QStringLiteral("Atención"))
        != Msg::Yes)
        return false;
    discardInput();
    // Returns the window to browsing once the input is gone.
    endEditing();
    return true;
}

// ---- events

void EditorWindow::activate()
{
    rereadLookups();
    // The lists are read first, so the onActivated hook sees them up to date.
    protegido([this] { onActivated(); });
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // Typed input is never dropped without asking, nor written behind the user's back.
    if (!Windows::unloadingAll() && !confirmDiscard()) {
        event->ignore();
        return;
    }
    // A window that goes with its closing shows its row to no one again: it is not read anew.
    dropInput(!testAttribute(Qt::WA_DeleteOnClose));
    QWidget::closeEvent(event);
}
