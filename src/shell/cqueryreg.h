#pragma once
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "shell/registrystore.h"

// An ordered collection whose items can also be reached by a key compared without regard to case.
class RegCollection {
public:
    void add(const QString &item, const QString &key);
    bool containsKey(const QString &key) const;
    int Count() const { return m_entries.size(); }
    QString item(int position) const;         // 1-based; "" outside
    QString item(const QString &key) const;   // "" when not there
    QString keyAt(int position) const;        // 1-based
private:
    QVector<QPair<QString, QString>> m_entries; // key, item
};

// Reads and writes single registry values, enumerates keys and values, deletes values and key trees,
// lists the special folders and (un)registers file extensions. A failure is a result (Empty, 0, "",
// an error code or false), never an exception.
//
// Byte arrays follow one convention throughout: n bytes read give an array of n + 1 elements
// (the last one 0), and a write stores all elements but the last one.
class cQueryReg {
public:
    using HKey = Reg::Key;

    QVariant GetRegDWord(const QString &sKey, const QString &sValue = QString(),
                         HKey hKey = Reg::HKEY_CURRENT_USER, bool bAsString = false);
    QVariant GetReg(const QString &sKey, const QString &sValue = QString(),
                    HKey hKey = Reg::HKEY_CURRENT_USER, bool bAsString = false);
    QVariant GetRegBinary(const QString &sKey, const QString &sValue = QString(),
                          HKey hKey = Reg::HKEY_CURRENT_USER, bool bAsString = false);
    QString GetRegString(const QString &sKey, const QString &sValue = QString(), HKey hKey = Reg::HKEY_CURRENT_USER);
    QString QueryRegBase(const QString &sValue, HKey hKey = Reg::HKEY_CLASSES_ROOT);

    // Handle-based wrappers. Handles opened here stay valid until CloseKey.
    long OpenKeyEx(HKey hKey, const QString &lpSubKey, long ulOptions, long samDesired, HKey &phkResult);
    long OpenKeyQuery(HKey hKey, const QString &lpSubKey, long ulOptions, long samDesired, HKey &phkResult);
    long EnumValueString(HKey hKey, long dwIndex, QString &lpValueName, long &lpcbValueName, long &lpReserved,
                         long &lpType, QString &lpData, long &lpcbData);
    long EnumValue(HKey hKey, long dwIndex, QString &lpValueName, long &lpcbValueName, long &lpReserved,
                   long &lpType, QByteArray &lpData, long &lpcbData);
    long CloseKey(HKey hKey);
    long QueryInfoKey(HKey hKey, long &lpcbMaxValueNameLen);
    long EnumKeyEx(HKey hKey, long dwIndex, QString &lpName, long &lpcbName);

    RegCollection ShellFolders(bool bSoloClaves = false);
    QString GetFolder(const QVariant &vIndex);

    long RegSetValue2(HKey hKey, const QString &lpSubKey, long dwType, QString &lpData, long cbData);
    void AsociarExt(QString sExt, QString sExe = QString(), QString sCommand = QStringLiteral("open"),
                    bool bDefault = true, QString sProgId = QString(), QString sDescription = QString());
    long DeleteKeyWin95(HKey hKey, const QString &szKey);
    void DesasociarExt(QString sExt);

    // Returns the result of the write itself (0 on success). A value that cannot be converted to the
    // requested type is ERROR_INVALID_PARAMETER and writes nothing.
    long SetReg(const QString &sKey, const QString &sName, const QVariant &vValue = QVariant(),
                HKey hKey = Reg::HKEY_CURRENT_USER, long RegDataType = Reg::REG_SZ, bool bCreateKey = true);
    // An empty sValue deletes the key with every key below it; an empty key path (a root) is refused.
    long DeleteKey(const QString &sKey, const QString &sValue = QString(), HKey hKey = Reg::HKEY_CURRENT_USER);
    // Position 0 holds "", the names follow.
    bool EnumKeys(QStringList &colKeys, const QString &sKey);
    // Position 0 holds "", then name and data text by pairs.
    bool EnumValues(QStringList &colKeys, const QString &sKey);

    // Text forms: "0A FF 01 " and "0x0000000A (10)".
    static QString bytesToHex(const QByteArray &bytes);
    static QString dwordToText(quint32 value);
    // Splits a root prefix off sKey ("HKLM\...", "HKEY_USERS\..."); returns the root handle.
    static HKey ParseRoot(QString &sKey, HKey hKey);

private:
    long BorrarClaveRecursiva(HKey root, const QString &path);
    static bool abrirEnumeracion(QStringList &colKeys, const QString &sKey, HKey &root, QString &path);
    enum class Want { Any, Dword, Binary, String };
    QVariant read(const QString &sKey, const QString &sValue, HKey hKey, bool bAsString, Want want);

    RegCollection m_folderNames;
    RegCollection m_folderLocations;
};
