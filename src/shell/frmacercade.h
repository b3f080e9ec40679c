#pragma once
#include <QDialog>
#include <QString>

#include "platform/contracts/aboutbox.h"
#include "shell/registrystore.h"

class QLabel;
class QPushButton;

// The about box: title, version, contact texts, and the system-information tool.
class frmAcercaDe : public QDialog, public AboutBox {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget *parent = nullptr);

    // Reads the value SubKeyRef of KeyRoot\KeyName into KeyVal (text, or a number's decimal text).
    // False, with KeyVal emptied, when the key or the value is missing.
    static bool GetKeyValue(Reg::Key KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);
    // Programs tried, in this order, when no system-information tool is registered.
    static QStringList programasInformacionSistema();

public slots:
    void StartSysInfo();
    void cmdOK_Click();

private:
    void Form_Load();
    static bool iniciar(const QString &programa);

    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblCopyright;
};
