#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <optional>

class QProcess;

#include "platform/dialogs.h"

// One recorded dialog call of the program.
struct DialogCall {
    enum Kind { Message, Input, OpenFile, SaveFile, BrowseFolder, OpenWithDesktop } kind;
    QString text;  // message text, input prompt, dialog title or opened path
    QString title; // message / input title as the program passed it (empty: application title)
    int style = 0; // message style word
    QString path;  // the path a file dialog was opened on
};

// A dialog service that never shows a window: it records every call and answers from a queue.
// A question (a box with more than one button) needs a queued answer: one that no test expected fails the
// test (and gets the first button). With nothing queued an input box answers Cancel, a file or folder
// dialog Cancel, a desktop launch success.
class ScriptedDialogs : public DialogService {
public:
    // Queue answers, consumed in order by the matching kind of call.
    void answerMessage(int result);           // Msg::Yes, Msg::No, ...
    void answerInput(const QString &text);    // accepted with this text
    void cancelInput();
    void answerOpenFile(const QString &path); // "" = cancel
    void answerSaveFile(const QString &path); // "" = cancel
    void answerFolder(const QString &path);   // "" = cancel

    QList<DialogCall> calls;
    QStringList messages() const;             // texts of the message boxes shown, in order
    QString lastMessage() const;
    void clear() { calls.clear(); }

    int message(const QString &text, int style, const QString &title) override;
    InputBoxResult input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter, const QString &initialPath) override;
    QString saveFile(const QString &title, const QString &filter, const QString &suggestedPath) override;
    QString browseFolder(const QString &title, const QString &initialPath) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
private:
    QList<int> m_messageAnswers;
    QList<InputBoxResult> m_inputAnswers;
    QStringList m_fileAnswers, m_saveAnswers, m_folderAnswers;
};

// The sandbox of one test executable: its own HOME, XDG folders, settings and ODBC ini files, a fresh
// copy of the template database registered as the user DSN "VARNOQUE", the shared connection open on it,
// and the scripted dialog service installed. Create it in initTestCase() (or per test for a fresh
// database); everything is removed when it is destroyed.
class TestEnvironment {
public:
    explicit TestEnvironment(bool openSharedConnection = true);
    ~TestEnvironment();
    QString home() const;
    QString databasePath() const;   // the copy in use
    QString templatePath() const;   // the generated template beside the executable
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    // Throws away every change: closes windows and the connection, copies the template again, reopens.
    void resetDatabase();
    // Runs SQL on the shared connection (setting up rows for a test). Throws DbError.
    void exec(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Rows of "TABLE [WHERE ...]".
    int count(const QString &from, const QVariantList &params = {});
    // Logs an employee in without the login dialog.
    void login(const QString &usuario, long empleadoId, long nivel);
private:
    // A fresh copy of the template as the data source, and the shared connection open on it when asked.
    void installTemplate();
    // Sets an environment variable, the value it had kept to be restored when the environment goes away.
    void setVariable(const char *name, const QString &value);
    std::unique_ptr<QTemporaryDir> m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_savedVariables;
    std::unique_ptr<DialogService> m_previousDialogs;
    ScriptedDialogs *m_dialogs = nullptr;
    QString m_db;
    bool m_open;
};

// Main for GUI tests: QApplication, the Spanish Qt translations, then the test object.
#define VARNOQUE_TEST_MAIN(TestObject) QTEST_MAIN(TestObject)

// The test's own executable started again as another process (another instance of the program, say),
// with the sandbox's environment: it runs the function its main names (VARNOQUE_TEST_MAIN_WITH_PROCESS)
// on `arguments` instead of the tests.
std::unique_ptr<QProcess> startOwnProcess(const QStringList &arguments);
inline constexpr const char *kOwnProcessFlag = "--proceso-de-prueba";

// Main for GUI tests whose executable also plays another process: int processMain(const QStringList &).
#define VARNOQUE_TEST_MAIN_WITH_PROCESS(TestObject, processMain)                                             \
    int main(int argc, char *argv[])                                                                        \
    {                                                                                                       \
        QApplication app(argc, argv);                                                                       \
        if (argc > 1 && qstrcmp(argv[1], kOwnProcessFlag) == 0)                                             \
            return processMain(app.arguments().mid(2));                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                            \
        TestObject tc;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                          \
        return QTest::qExec(&tc, argc, argv);                                                               \
    }
