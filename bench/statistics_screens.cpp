// Pictures of the statistics window for a person to look at: each tab with each chart type, one PNG file
// each, named tab<N>-<type>.png. Under the offscreen platform the window is grabbed; under xvfb-run
// (QT_QPA_PLATFORM=xcb) the whole screen is, so the window's place on it and the 3D charts show too.
//
// usage: statistics_screens --out FOLDER [--db FILE] [--scale N] [--seed N]

#include "benchsupport.h"

#include "platform/windows.h"
#include "search/frmestadisticas.h"
#include "search/searchwindows.h"

#include <QDir>
#include <QEventLoop>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The folder given by --out, taken out of the command line for the rest of the options.
QString takeOutFolder(int &argc, char **argv)
{
    QString folder;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    argc = int(rest.size());
    std::copy(rest.begin(), rest.end(), argv);
    return folder;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QImage picture(QWidget *w)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return w->grab().toImage();
    return w->screen()->grabWindow(0).toImage();
}

} // namespace

int main(int argc, char **argv)
{
    const QString folder = takeOutFolder(argc, argv);
    Bench::WindowBench bench(argc, argv, false);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        Bench::fail(QStringLiteral("usage: statistics_screens --out FOLDER [--db FILE] [--scale N] [--seed N]"));
    Search::registerWindows();

    QWidget *w = Windows::showAs<frmEstadisticas>();
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario"));
    const char *types[] = {"barras3d", "barras2d", "circulos", "area3d"};
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        for (int type : {1, 0, 2, 3}) {
            w->findChild<QRadioButton *>(QStringLiteral("optTipo_%1").arg(tab * 4 + type))->click();
            settle(700);
            const QString file = QStringLiteral("%1/tab%2-%3.png").arg(folder).arg(tab).arg(QLatin1String(types[type]));
            picture(w).save(file);
            const QRect frame = w->frameGeometry(), area = w->screen()->availableGeometry();
            std::printf("%s: window %dx%d at %d,%d%s\n", qPrintable(file), frame.width(), frame.height(), frame.x(),
                        frame.y(), area.contains(frame) ? "" : " OUTSIDE THE SCREEN");
        }
    }
    return bench.finish(0);
}
