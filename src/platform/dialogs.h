#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// Every message box, input box, file or folder dialog and desktop launch of the program goes through
// here, so tests can script the answers and nothing ever waits on a modal window under test.
namespace Msg {
// A message box's style word: one button set plus one icon, and the default button.
enum Style : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
};
// Answers.
enum Result : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// The window of a long task that the user may cancel: it shows while the object lives and never waits
// for the user; the task asks wasCanceled() between its steps.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setLabel(const QString &text) = 0;
    // `total` 0: how much is left is not known yet.
    virtual void setProgress(int done, int total) = 0;
    virtual bool wasCanceled() = 0;
};

struct InputBoxResult {
    bool accepted = false; // false when the user pressed Cancel or closed the box
    QString text;          // what was typed; empty on Cancel
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // An empty title shows the application title.
    virtual int message(const QString &text, int style = Msg::OKOnly, const QString &title = QString()) = 0;
    virtual InputBoxResult input(const QString &prompt, const QString &title = QString(),
                                 const QString &defaultText = QString()) = 0;
    // filter: "desc|pattern|desc|pattern..." (patterns of one entry apart by ';'). Empty on cancel.
    virtual QString openFile(const QString &title, const QString &filter, const QString &initialPath = QString()) = 0;
    // Where to save a file (same filter form); empty on cancel.
    virtual QString saveFile(const QString &title, const QString &filter, const QString &suggestedPath = QString()) = 0;
    // Empty on cancel.
    virtual QString browseFolder(const QString &title, const QString &initialPath = QString()) = 0;
    // Opens a file or a web address with the desktop; false when that failed.
    virtual bool openWithDesktop(const QString &pathOrUrl) = 0;
    // The progress window of a long task, with a "Cancelar" button (the program's own shows a progress
    // dialog over the active window).
    virtual std::unique_ptr<ProgressWindow> progress(const QString &title, const QString &label);
};

namespace Dialogs {
DialogService &get();
// Replaces the service (tests install a scripted one); returns the previous one.
std::unique_ptr<DialogService> install(std::unique_ptr<DialogService> service);
// Makes a window at least as wide as its title, which the window frame would otherwise cut short, and as
// `least`. Once per window: call it after the title is set.
void fitTitle(QWidget &window, int least = 0);
// Converts "desc|pattern|desc|pattern" into a Qt file-dialog filter ("desc (pattern);;...").
QString toQtFilter(const QString &filter);
}

// Shorthands used throughout the windows.
int MsgBox(const QString &text, int style = Msg::OKOnly, const QString &title = QString());
InputBoxResult InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
