#include "windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QScreen>
#include <QScopedValueRollback>
#include <stdexcept>
#include <unordered_map>

#include "dialogs.h"

namespace {

struct Registry {
    QHash<QString, Windows::Factory> factories;
    QHash<QString, QPointer<QWidget>> instances;
    std::unordered_map<std::type_index, QString> providers; // contract -> the window registered for it
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Marks the windows to which the registry gave WA_DeleteOnClose: when Qt closes such a window it clears
// the attribute and schedules the deletion, so a marked window without the attribute is on its way out.
const char *const kManagedProperty = "_varnoque_deleteOnClose";

bool isClosing(QWidget *w)
{
    return w->property(kManagedProperty).toBool() && !w->testAttribute(Qt::WA_DeleteOnClose)
        && !w->isVisible();
}

QWidget *liveInstance(const QString &name)
{
    auto &instances = registry().instances;
    auto it = instances.find(name);
    if (it == instances.end())
        return nullptr;
    QWidget *w = it.value().data();
    if (!w || isClosing(w)) {
        instances.erase(it);
        return nullptr;
    }
    return w;
}

QPointer<QWidget> g_mainWindow;
const char *const kPlacedProperty = "_varnoque_placed";

// The window `w` opens over: a visible window of the program other than itself, else none (the screen).
const QWidget *anchorOf(const QWidget *w, const QWidget *preferred)
{
    return preferred && preferred != w && preferred->isVisible() ? preferred : nullptr;
}

// A window about to be shown: on its first showing big enough for its contents (within the screen) and as
// wide as its title; centred on `anchor`, or on the screen without one.
void place(QWidget *w, const QWidget *anchor)
{
    if (w->isVisible())
        return;
    const QScreen *screen = anchor ? anchor->screen() : w->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!w->property(kPlacedProperty).toBool()) {
        w->setProperty(kPlacedProperty, true);
        Dialogs::fitTitle(*w);
        // A window that set no size of its own takes the one its contents ask for.
        QSize size = w->testAttribute(Qt::WA_Resized) ? w->size().expandedTo(w->sizeHint()) : w->sizeHint();
        if (area.isValid())
            size = size.boundedTo(area.size());
        w->resize(size);
    }
    QRect frame(QPoint(), w->size());
    frame.moveCenter(anchor ? anchor->frameGeometry().center() : area.center());
    if (area.isValid()) {
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    w->move(frame.topLeft());
}

// A modeless window keeps the place it was given (or the user gave it) once shown; the first time it opens
// over the main window.
void placeOnFirstShow(QWidget *w)
{
    if (!w->property(kPlacedProperty).toBool())
        place(w, anchorOf(w, g_mainWindow));
}

// A modal one opens over the window it was opened from, every time.
void placeOverOpener(QWidget *w)
{
    place(w, anchorOf(w, QApplication::activeWindow()));
}

// Every widget asks to be polished once the event loop turns; a push button then asks its layouts to be
// worked out again, and a window already painted is painted a second time, whole (a tab widget repaints
// itself each time its layout is redone). Answered before the window shows, those asks change nothing on
// screen.
void polishBeforeShowing()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
}

// Runs a local event loop until the widget is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop)
    {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }
private:
    QEventLoop *m_loop;
};

} // namespace

namespace Windows {

void registerFactory(const QString &name, Factory factory)
{
    registry().factories.insert(name, std::move(factory));
}

void provide(std::type_index contract, const QString &name)
{
    registry().providers[contract] = name;
}

QString providerOf(std::type_index contract)
{
    const auto &providers = registry().providers;
    const auto it = providers.find(contract);
    if (it == providers.end())
        throw std::logic_error(std::string("no window is registered for the contract ") + contract.name());
    return it->second;
}

QWidget *find(const QString &name)
{
    return liveInstance(name);
}

QWidget *instance(const QString &name)
{
    if (QWidget *w = liveInstance(name))
        return w;
    auto &r = registry();
    auto f = r.factories.constFind(name);
    if (f == r.factories.constEnd() || !f.value())
        throw std::logic_error("no window is registered as " + name.toStdString());
    QWidget *w = f.value()();
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty(kManagedProperty, true);
    r.instances.insert(name, w);
    return w;
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *show(const QString &name)
{
    QWidget *w = instance(name);
    placeOnFirstShow(w);
    polishBeforeShowing();
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

int showModal(const QString &name)
{
    QPointer<QWidget> w = instance(name);
    if (auto *dialog = qobject_cast<QDialog *>(w.data())) {
        // Like a modal form that hides itself, the dialog stays loaded after exec() so that its opener
        // can read what it left (a login flag, a choice) until it is unloaded.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setProperty(kManagedProperty, false);
        placeOverOpener(dialog);
        const int result = dialog->exec();
        if (w && registry().instances.value(name) == w) {
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            w->setProperty(kManagedProperty, true);
        }
        return result;
    }
    const Qt::WindowModality previous = w->windowModality();
    const bool wasVisible = w->isVisible();
    if (wasVisible)
        w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    placeOverOpener(w);
    QEventLoop loop;
    HideWatcher watcher(w, &loop);
    polishBeforeShowing();
    w->show();
    w->raise();
    w->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (w)
        w->setWindowModality(previous);
    return 0;
}

void unload(const QString &name)
{
    auto &instances = registry().instances;
    QPointer<QWidget> w = instances.value(name);
    if (!w) {
        instances.remove(name);
        return;
    }
    // The window's own close handling runs and may refuse, as a form may cancel its unload.
    if (w->isVisible() && !w->close())
        return;
    instances.remove(name);
    // Deferred: unload is often called from a handler of the window itself.
    if (w)
        w->deleteLater();
}

namespace {
bool g_unloadingAll = false;
}

bool unloadingAll()
{
    return g_unloadingAll;
}

void unloadAll()
{
    const QScopedValueRollback<bool> ending(g_unloadingAll, true);
    auto &instances = registry().instances;
    const auto all = instances.values();
    instances.clear();
    for (const QPointer<QWidget> &w : all) {
        if (!w)
            continue;
        w->close();
        if (w)
            w->deleteLater();
    }
    // Tests call this between cases; the windows are really gone afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool closeAll(const QWidget *except)
{
    const auto all = registry().instances.values();
    for (const QPointer<QWidget> &w : all) {
        if (w && w != except && w->isVisible() && !w->close())
            return false;
    }
    return true;
}

} // namespace Windows
