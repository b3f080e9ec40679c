/*
 * Implements the scripted dialog service. Each answer call queues a reply, and the matching dialog
 * method records a DialogCall and then takes the oldest reply queued for its kind. Only message
 * boxes can fail a test when nothing is queued, and only when they offer a choice. The other kinds
 * fall back to Cancel or, for desktop launches, to success. messages() and lastMessage() keep only
 * message-box calls, so input or file dialogs never count as the last message.
 */
#include "testenv.h"

#include <QDebug>
#include <QTest>

namespace {
// The first button of a style word: what a box answers when the test queued nothing.
int firstButtonOf(int style)
{
    // The low three bits of the style word select the button set, so a YesNo style with higher
    // bits set still maps to Yes.
    switch (style & 7) {
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNoCancel:
    case Msg::YesNo: return Msg::Yes;
    case Msg::RetryCancel: return Msg::Retry;
    default: return Msg::OK;
    }
}
}

void ScriptedDialogs::answerMessage(int result) { m_messageAnswers.append(result); }

void ScriptedDialogs::answerInput(const QString &text) { m_inputAnswers.append(InputBoxResult{true, text}); }

void ScriptedDialogs::cancelInput() { m_inputAnswers.append(InputBoxResult{false, QString()}); }

void ScriptedDialogs::answerOpenFile(const QString &path) { m_fileAnswers.append(path); }

void ScriptedDialogs::answerSaveFile(const QString &path) { m_saveAnswers.append(path); }

void ScriptedDialogs::answerFolder(const QString &path) { m_folderAnswers.append(path); }

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const DialogCall &c : calls)
        if (c.kind == DialogCall::Message)
            out << c.text;
    return out;
}

QString ScriptedDialogs::lastMessage() const
{
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

int ScriptedDialogs::message(const QString &text, int style, const QString &title)
{
    calls.append(DialogCall{DialogCall::Message, text, title, style, QString()});
    // Shown in the test log: an unexpected message is the usual reason a test fails.
    qInfo().noquote() << "MsgBox:" << text;
    // Queued answers are taken whatever the style. An answer meant for a question is therefore
    // consumed by an earlier OK-only box if one comes first.
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.takeFirst();
    // A question that no test expected fails the test: answering it silently would hide a change of behaviour.
    if ((style & 7) != Msg::OKOnly)
        QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + text), __FILE__, __LINE__);
    return firstButtonOf(style);
}

InputBoxResult ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &)
{
    calls.append(DialogCall{DialogCall::Input, prompt, title, 0, QString()});
    // When nothing is queued, a default-constructed InputBoxResult is returned, which the header
    // describes as Cancel.
    return m_inputAnswers.isEmpty() ? InputBoxResult{} : m_inputAnswers.takeFirst();
}

QString ScriptedDialogs::openFile(const QString &title, const QString &, const QString &initialPath)
{
    calls.append(DialogCall{DialogCall::OpenFile, title, QString(), 0, initialPath});
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &, const QString &suggestedPath)
{
    calls.append(DialogCall{DialogCall::SaveFile, title, QString(), 0, suggestedPath});
    return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
}

QString ScriptedDialogs::browseFolder(const QString &title, const QString &)
{
    calls.append(DialogCall{DialogCall::BrowseFolder, title, QString(), 0, QString()});
    return m_folderAnswers.isEmpty() ? QString() : m_folderAnswers.takeFirst();
}

bool ScriptedDialogs::openWithDesktop(const QString &pathOrUrl)
{
    calls.append(DialogCall{DialogCall::OpenWithDesktop, pathOrUrl, QString(), 0, QString()});
    return true;
}
