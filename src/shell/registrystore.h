#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// A registry of our own: each root is an INI file, each key a group, each value an entry that keeps
// its type. Key and value names are matched without regard to case, as the Windows registry does.
//
// Files live in the user's configuration folder (HKEY_CURRENT_USER, HKEY_CLASSES_ROOT) or in the
// machine-wide one (the other roots); VARNOQUE_REGISTRY_DIR puts every file in one folder instead.
namespace Reg {
using Key = quint32;

enum Root : Key {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
    HKEY_DYN_DATA = 0x80000006u,
};

enum Type : long { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4, REG_MULTI_SZ = 7 };

// The registry's own result codes.
enum Error : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
};

// Access masks, kept for the callers that pass them; the store does not enforce them.
enum Access : long {
    KEY_QUERY_VALUE = 0x1, KEY_ENUMERATE_SUB_KEYS = 0x8, KEY_WRITE = 0x20006, KEY_ALL_ACCESS = 0xF003F,
};

bool isPredefinedRoot(Key key);
QString rootName(Key root); // "HKEY_CURRENT_USER", ... or "" for anything else

// One stored value. `data` is a QString for REG_SZ and REG_EXPAND_SZ, a quint32 for REG_DWORD and a
// QByteArray for every other type.
struct Value {
    long type = REG_NONE;
    QVariant data;
    QByteArray bytes() const; // the data as the registry would hand it out (text without its NUL)
};

// Direct access to the files. Paths use "\" between keys; an empty path is the root itself.
class Store {
public:
    static QString folderFor(Key root);
    static QString fileFor(Key root); // "" for a key that is not a root

    static bool keyExists(Key root, const QString &path);
    // Creates the key and every missing key above it.
    static long createKey(Key root, const QString &path);
    static long readValue(Key root, const QString &path, const QString &name, Value &out);
    // The key must exist.
    static long writeValue(Key root, const QString &path, const QString &name, const Value &value);
    static long deleteValue(Key root, const QString &path, const QString &name);
    // Deletes the key; with `recursive` false a key that has subkeys is refused (ERROR_ACCESS_DENIED).
    // The root itself (an empty path) is never deleted.
    static long deleteKey(Key root, const QString &path, bool recursive);
    // Names as stored, in a stable order; empty for a missing key.
    static QStringList subkeys(Key root, const QString &path);
    static QStringList valueNames(Key root, const QString &path);
};
}
