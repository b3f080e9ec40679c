#pragma once
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "datacontrol.h"

class QPushButton;

// What the access rule does with one command, and what a command is while a row is added or edited
// (Unchanged: as while browsing).
enum class CommandRule { On, Off, OnIfRow, Unchanged };
// When a command is usable: its own state at the start, and while a row is added or edited.
struct CommandUsable {
    bool browsing = true;
    CommandRule adding = CommandRule::Unchanged;
    CommandRule editing = CommandRule::Unchanged;
};

// Widgets enabled and disabled together: the boxes of a row, a tab page, a row of buttons.
class FieldGroup {
public:
    void add(QWidget *widget);
    void add(std::initializer_list<QWidget *> widgets);
    void setEnabled(bool enabled) const;
    bool contains(const QWidget *widget) const;

private:
    QList<QPointer<QWidget>> m_widgets;
};

// What every window that enters and edits rows shares: a row of command buttons run inside one error
// guard, the state of the row (browsing, adding, editing), the boxes that open while a row is entered, the
// lists that are locked meanwhile, the guard that keeps typed input from being dropped, the rule that
// sets the commands by the employee's access level, and the re-reading of its lookup lists.
//
// Commands are switched on and off in one way, here. Each command has a state of its own, the one it shows
// while the window browses: on unless its description says otherwise, changed by the access rule and by
// setCommandEnabled(). While a row is added or edited, its description may hold it on or off instead;
// once the window browses again, it shows its own state again.
//
// When the state changes, in this order: the fields open or close, the locked lists follow, the commands
// follow, then onStateChanged() runs. Dropping input runs the main data control's cancel, then
// discardOwnInput().
//
// A window is a description (its controls and commands) plus its own handlers; this class holds no
// knowledge of any table.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    enum class State { Browsing, Adding, Editing };
    // How a command treats a row being entered or edited.
    enum class Effect {
        Plain,   // leaves the row alone, or handles it itself
        Rereads, // moves off the row or reads the list again: refused while input is pending
    };
    using Rule = CommandRule;
    using Usable = CommandUsable;
    static constexpr Usable kAlways{};
    static constexpr Usable kOnlyWhileEditing{false, Rule::On, Rule::On}; // "Guardar", "Cancelar"
    static constexpr Usable kOnlyWhileAdding{false, Rule::On, Rule::Unchanged};
    static constexpr Usable kOnlyWhileBrowsing{true, Rule::Off, Rule::Off};
    static constexpr Usable kNotWhileAdding{true, Rule::Off, Rule::Unchanged};   // "Nuevo"
    static constexpr Usable kNotWhileEditing{true, Rule::Unchanged, Rule::Off};  // "Editar"
    struct Command {
        Command(int index, QString caption, QString toolTip, std::function<void()> run,
                Effect effect = Effect::Plain, Usable usable = kAlways)
            : index(index), caption(std::move(caption)), toolTip(std::move(toolTip)), run(std::move(run)),
              effect(effect), usable(usable)
        {
        }
        Command(int index, QString caption, QString toolTip, std::function<void()> run, Effect effect, QString name)
            : Command(index, std::move(caption), std::move(toolTip), std::move(run), effect)
        {
            this->name = std::move(name);
        }
        Command() = default;
        int index = -1;
        QString caption;
        QString toolTip;
        std::function<void()> run;
        Effect effect = Effect::Plain;
        Usable usable;
        QString name; // a button of its own name instead of an element of the array
    };

    // Runs the command of the button with this index inside the error guard; an index without a command
    // does nothing. A disabled command can still be run this way: handlers check what they need.
    Q_INVOKABLE void cmdMenu_Click(int index);
    // Whether the command's button can be pressed now.
    bool commandEnabled(int index) const;
    // Sets the command's own state (the one it shows while browsing, and while editing unless its
    // description holds it on or off then).
    void setCommandEnabled(int index, bool enabled);
    void setCommandsEnabled(std::initializer_list<int> indexes, bool enabled);
    // The captions of the commands that can be pressed now, by their indexes.
    QStringList enabledCommands() const;

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browsing; }
    // Input that closing the window, or handing it other rows, would throw away.
    virtual bool hasPendingInput() const;
    // Asks before pending input is thrown away; on Yes it is dropped and the window browses. True when
    // nothing was pending or the user agreed.
    bool confirmDiscard();
    // The window's work on becoming the active window again after the user worked in another window
    // (re-reading lookup lists), inside the error guard. Tests may call it directly.
    void activate();

protected:
    EditorWindow(const QString &name, const QString &designCaption, QWidget *parent = nullptr);

    // ---- description
    // Buttons named arrayName_index, in the order given; returns the bar to place in the layout.
    QWidget *addCommands(const QVector<Command> &commands, Qt::Orientation orientation = Qt::Horizontal,
                         const QString &arrayName = QStringLiteral("cmdMenu"));
    // Opened while a row is entered or edited, closed while browsing.
    FieldGroup &editFields() { return m_editFields; }
    // Lists and navigation that would move off the row: locked while a row is entered or edited.
    void lockWhileEditing(QWidget *widget);
    // The data control whose current row the window enters and edits.
    void setMainData(DataControl *dc) { m_main = dc; }
    DataControl *mainData() const { return m_main; }
    // Lists behind lookup combos: re-read when a row is begun and when the window is activated, so rows
    // added meanwhile in other windows are offered.
    void addLookup(DataControl *rows);
    void rereadLookups();
    // The commands by access level: sets every command's own state by the rule for the logged-in
    // employee; OnIfRow enables when `onRow`, Unchanged leaves the command as it is.
    using AccessRule = std::function<Rule(long level, int index)>;
    void applyAccessRule(const AccessRule &rule, bool onRow);

    // ---- state
    void beginAdding();
    void beginEditing();
    void endEditing();
    // Drops pending input: the main data control's pending row or changes, then discardOwnInput().
    // Leaves the state as it is.
    void discardInput();
    // Refuses, with a message, a command that would drop the row being entered or edited.
    bool refusedWhilePending();
    // Shows the tab that holds a box and puts the focus in it: a refused save points at the box to correct.
    void focusField(QWidget *field);
    // The main data control stands on a row (stored, or begun with AddNew).
    bool hasCurrentRow() const;
    int rowCount() const;

    // ---- hooks
    virtual void onActivated() {}
    // Called whenever the state changes, after the fields, locks and commands follow it.
    virtual void onStateChanged() {}
    // Drops the input the window keeps besides the main data control's row.
    virtual void discardOwnInput() {}

    void closeEvent(QCloseEvent *event) override;

private:
    void setState(State state);
    // discardInput(), showing the row as stored only when `showStored`.
    void dropInput(bool showStored);
    void showCommands();
    QPushButton *commandButton(int index) const;

    struct CommandSlot {
        Command command;
        QPushButton *button = nullptr;
        bool own = true; // its own state, shown while browsing
    };
    QMap<int, CommandSlot> m_commands;
    FieldGroup m_editFields;
    FieldGroup m_locked;
    QList<QPointer<DataControl>> m_lookups;
    QPointer<DataControl> m_main;
    State m_state = State::Browsing;
};
