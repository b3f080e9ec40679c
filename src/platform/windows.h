#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeindex>

// One instance per top-level window, created on first use and kept until it is unloaded (closed).
// Each area of the program registers its windows at start-up (tests do the same); openers reach a window
// through its class, or through the contract it implements when its class lives in an area above theirs,
// so a name that no window has is a compile error rather than a silent no-op. Windows made from a
// description (the listing editors, the reports) are registered and reached by the name their
// description holds.
namespace Windows {
using Factory = std::function<QWidget *()>;
void registerFactory(const QString &name, Factory factory);
template <class T> void registerWindow()
{
    registerFactory(QString::fromLatin1(T::staticMetaObject.className()), [] { return static_cast<QWidget *>(new T); });
}

// By name. A name that was never registered throws std::logic_error.
QWidget *find(const QString &name);      // the loaded instance or nullptr
QWidget *instance(const QString &name);  // loaded, or created now (not shown)
// The window that the others open centred on (the main window); until one is set, the screen.
void setMainWindow(QWidget *window);
// On its first showing a window gets at least the size its contents ask for; a modeless one opens centred
// on the main window, a modal one on the window it was opened from.
QWidget *show(const QString &name);      // modeless: created when missing, shown and brought forward
int showModal(const QString &name);      // exec() of a QDialog, or a modal show of another widget
void unload(const QString &name);        // closes and destroys the instance
void unloadAll(); // the program's end: every window goes, pending input with it, without asking
bool unloadingAll();
// Asks every loaded window but `except` to close (each may refuse, for instance to keep input); true when
// all closed. The windows refused before stay open.
bool closeAll(const QWidget *except = nullptr);

// By class: a window registered with registerWindow<T>(), or by a name as an instance of an interface T.
template <class T> QString nameOf() { return QString::fromLatin1(T::staticMetaObject.className()); }
template <class T> T *findAs() { return qobject_cast<T *>(find(nameOf<T>())); }
template <class T> T *instanceAs() { return qobject_cast<T *>(instance(nameOf<T>())); }
template <class T> T *showAs() { return qobject_cast<T *>(show(nameOf<T>())); }
template <class T> int showModalAs() { return showModal(nameOf<T>()); }
template <class T> void unloadAs() { unload(nameOf<T>()); }
template <class T> T *showAs(const QString &name) { return qobject_cast<T *>(show(name)); }
template <class T> T *findAs(const QString &name) { return qobject_cast<T *>(find(name)); }

// By contract: a window that others open without knowing its class (it lives in an area above theirs)
// implements an interface of platform/contracts, and its own area registers it for that interface at
// start-up. A contract that no area registered throws std::logic_error at its first use.
void provide(std::type_index contract, const QString &name);
QString providerOf(std::type_index contract);
template <class Contract, class T> void registerWindowFor()
{
    static_assert(std::is_base_of_v<Contract, T>, "the window must implement the contract it is registered for");
    registerWindow<T>();
    provide(typeid(Contract), nameOf<T>());
}
template <class Contract> Contract *instanceFor() { return dynamic_cast<Contract *>(instance(providerOf(typeid(Contract)))); }
template <class Contract> Contract *showFor() { return dynamic_cast<Contract *>(show(providerOf(typeid(Contract)))); }
template <class Contract> int showModalFor() { return showModal(providerOf(typeid(Contract))); }
}
