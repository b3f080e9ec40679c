#include <QDir>
#include <QFile>

#include "shell/cqueryreg.h"
#include "shell/frmacercade.h"
#include "support/ui.h"

namespace {
QString texto(QWidget *w, const char *label)
{
    auto *l = w->findChild<QLabel *>(label);
    return l ? l->text() : QStringLiteral("<no label>");
}

// A stand-in for a system-information program: it leaves a mark when it runs.
QString programaQueMarca(const QString &carpeta, const QString &nombre, const QString &marca)
{
    const QString ruta = carpeta + "/" + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("#!/bin/sh\n/usr/bin/touch '" + QFile::encodeName(marca) + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}
} // namespace

class TestAbout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QByteArray m_path;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        m_path = qgetenv("PATH");
        // No system-information program of this machine takes part unless a test puts one here.
        QDir().mkpath(env->home() + "/bin");
        qputenv("PATH", QFile::encodeName(env->home() + "/bin"));
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        env.reset();
    }

    void versions()
    {
        frmAcercaDe about;
        QCOMPARE(texto(&about, "lblVersion"), QStringLiteral("Versión 2.2.0"));
        QCOMPARE(texto(Windows::show("frmPresentacion"), "lblVersion"), QStringLiteral("Version 2.2.0"));
    }

    void systemInformationFromTheRegistryOrThisMachine()
    {
        frmAcercaDe about;
        // A registered location without the program: this machine's program is not tried instead.
        cQueryReg reg;
        reg.SetReg("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", env->home(), Reg::HKEY_LOCAL_MACHINE);
        programaQueMarca(env->home() + "/bin", "hardinfo", env->home() + "/no-debe");
        about.StartSysInfo();
        QCOMPARE(env->dialogs().messages(), QStringList{"System Information Is Unavailable At This Time"});
        QVERIFY(!QFile::exists(env->home() + "/no-debe"));

        // A registered program is started as it stands.
        const QString marca = env->home() + "/registrado";
        reg.SetReg("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                   programaQueMarca(env->home(), "info.sh", marca), Reg::HKEY_LOCAL_MACHINE);
        env->dialogs().clear();
        QTest::mouseClick(about.findChild<QPushButton *>("cmdSysInfo"), Qt::LeftButton);
        QVERIFY(env->dialogs().messages().isEmpty());
        QTRY_VERIFY(QFile::exists(marca));

        // Not registered at all: this machine's own program.
        reg.DeleteKey("SOFTWARE\\Microsoft", QString(), Reg::HKEY_LOCAL_MACHINE);
        programaQueMarca(env->home() + "/bin", "hardinfo", env->home() + "/local");
        about.StartSysInfo();
        QVERIFY(env->dialogs().messages().isEmpty());
        QTRY_VERIFY(QFile::exists(env->home() + "/local"));
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
