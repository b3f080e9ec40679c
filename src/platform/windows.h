#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// One instance per top-level window, created on first use and kept until it is unloaded (closed).
// Windows register a factory under their name (frmMantClientes, ...); a name without a factory yet
// gets a placeholder window that only shows its caption.
namespace Windows {
using Factory = std::function<QWidget *()>;
void registerFactory(const QString &name, Factory factory);
bool hasFactory(const QString &name);

QWidget *find(const QString &name);      // the loaded instance or nullptr
QWidget *instance(const QString &name);  // loaded, or created now (not shown)
QWidget *show(const QString &name);      // modeless: created when missing, shown and brought forward
int showModal(const QString &name);      // exec() of a QDialog, or a modal show of another widget
void unload(const QString &name);        // closes and destroys the instance
void unloadAll();

template <class T> T *instanceAs(const QString &name) { return qobject_cast<T *>(instance(name)); }
template <class T> T *findAs(const QString &name) { return qobject_cast<T *>(find(name)); }

// Static registration: VARNOQUE_REGISTER_WINDOW(frmMantClientes) in the window's .cpp.
struct Registrar {
    Registrar(const QString &name, Factory factory) { registerFactory(name, std::move(factory)); }
};
}

#define VARNOQUE_REGISTER_WINDOW(Class) \
    static const Windows::Registrar registrar_##Class(QStringLiteral(#Class), [] { return static_cast<QWidget *>(new Class); });
