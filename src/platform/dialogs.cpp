#include "dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include "appinfo.h"

namespace {

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// Messages may break lines with CR LF or a lone CR as well as LF.
QString plainLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString titleOrDefault(const QString &title)
{
    return title.isEmpty() ? AppInfo::title() : title;
}

// The buttons of a style word, in the order the box lays them out.
QList<QMessageBox::StandardButton> buttonsOf(int style)
{
    switch (style & 7) {
    case Msg::OKCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Msg::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Msg::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Msg::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Msg::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int resultOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return Msg::OK;
    case QMessageBox::Cancel: return Msg::Cancel;
    case QMessageBox::Abort: return Msg::Abort;
    case QMessageBox::Retry: return Msg::Retry;
    case QMessageBox::Ignore: return Msg::Ignore;
    case QMessageBox::Yes: return Msg::Yes;
    case QMessageBox::No: return Msg::No;
    default: return Msg::Cancel;
    }
}

// The answer when the box is closed without a button: Cancel where there is one, else the only
// sensible choice of the style (OK, or No for a Yes/No box).
int escapeResultOf(int style)
{
    switch (style & 7) {
    case Msg::OKOnly: return Msg::OK;
    case Msg::YesNo: return Msg::No;
    case Msg::AbortRetryIgnore: return Msg::Abort;
    default: return Msg::Cancel;
    }
}

class QtDialogService : public DialogService {
public:
    int message(const QString &text, int style, const QString &title) override
    {
        QMessageBox box(iconOf(style), titleOrDefault(title), QString(), QMessageBox::NoButton, dialogParent());
        box.setTextFormat(Qt::PlainText);
        box.setText(plainLines(text));
        const auto buttons = buttonsOf(style);
        for (auto b : buttons)
            box.addButton(b);
        int defaultIndex = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
        if (defaultIndex >= buttons.size())
            defaultIndex = 0;
        box.setDefaultButton(buttons.at(defaultIndex));
        if (buttons.contains(QMessageBox::Cancel))
            box.setEscapeButton(QMessageBox::Cancel);
        else if (buttons.size() == 1)
            box.setEscapeButton(buttons.first());
        Dialogs::fitTitle(box);
        box.exec();
        QAbstractButton *clicked = box.clickedButton();
        if (!clicked)
            return escapeResultOf(style);
        return resultOf(box.standardButton(clicked));
    }

    InputBoxResult input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        QInputDialog box(dialogParent());
        box.setWindowTitle(titleOrDefault(title));
        box.setLabelText(plainLines(prompt));
        box.setTextValue(defaultText);
        box.sizeHint(); // lays the box out, which it otherwise does only when shown
        Dialogs::fitTitle(box, 360);
        InputBoxResult r;
        r.accepted = box.exec() == QDialog::Accepted;
        r.text = r.accepted ? box.textValue() : QString();
        return r;
    }

    QString openFile(const QString &title, const QString &filter, const QString &initialPath) override
    {
        return QFileDialog::getOpenFileName(dialogParent(), title, initialPath, Dialogs::toQtFilter(filter));
    }

    QString saveFile(const QString &title, const QString &filter, const QString &suggestedPath) override
    {
        return QFileDialog::getSaveFileName(dialogParent(), title, suggestedPath, Dialogs::toQtFilter(filter));
    }

    QString browseFolder(const QString &title, const QString &initialPath) override
    {
        return QFileDialog::getExistingDirectory(dialogParent(), title, initialPath);
    }

    bool openWithDesktop(const QString &pathOrUrl) override
    {
        if (pathOrUrl.trimmed().isEmpty())
            return false;
        return QDesktopServices::openUrl(desktopUrl(pathOrUrl.trimmed()));
    }

private:
    static QUrl desktopUrl(const QString &pathOrUrl)
    {
        // A web address or another scheme is opened as it stands; anything else is a file.
        const QUrl url(pathOrUrl, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) // not a drive letter
            return url;
        if (pathOrUrl.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            return QUrl(QStringLiteral("http://") + pathOrUrl);
        return QUrl::fromLocalFile(pathOrUrl);
    }
};

// A progress dialog over the active window, shown once the task has gone on for a moment (a quick one
// shows none). It blocks input to the window below it but never the event loop. The window it stands
// over may go first, taking the dialog with it.
class ProgressDialogWindow : public ProgressWindow {
public:
    ProgressDialogWindow(const QString &title, const QString &label)
        : m_dialog(new QProgressDialog(label, QStringLiteral("Cancelar"), 0, 0, dialogParent()))
    {
        m_dialog->setWindowTitle(titleOrDefault(title));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(400);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        Dialogs::fitTitle(*m_dialog, 360);
    }
    ~ProgressDialogWindow() override { delete m_dialog; }
    void setLabel(const QString &text) override
    {
        if (m_dialog)
            m_dialog->setLabelText(text);
    }
    void setProgress(int done, int total) override
    {
        if (!m_dialog)
            return;
        m_dialog->setMaximum(std::max(0, total));
        m_dialog->setValue(total > 0 ? std::min(done, total) : 0);
    }
    bool wasCanceled() override { return !m_dialog || m_dialog->wasCanceled(); }

private:
    QPointer<QProgressDialog> m_dialog;
};

std::unique_ptr<DialogService> &currentService()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

} // namespace

std::unique_ptr<ProgressWindow> DialogService::progress(const QString &title, const QString &label)
{
    return std::make_unique<ProgressDialogWindow>(title, label);
}

namespace Dialogs {

DialogService &get()
{
    auto &s = currentService();
    if (!s)
        s = std::make_unique<QtDialogService>();
    return *s;
}

std::unique_ptr<DialogService> install(std::unique_ptr<DialogService> service)
{
    auto &s = currentService();
    std::unique_ptr<DialogService> previous = std::move(s);
    s = std::move(service); // null: the Qt service again on next use
    return previous;
}

// The standard boxes size themselves by their layouts, so the width is a strut in the layout.
void fitTitle(QWidget &window, int least)
{
    // Window frames draw titles in bold and beside their buttons.
    QFont bold = window.font();
    bold.setBold(true);
    const int width = std::max(least, QFontMetrics(bold).horizontalAdvance(window.windowTitle()) * 11 / 10 + 150);
    auto *strut = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto *grid = qobject_cast<QGridLayout *>(window.layout()))
        grid->addItem(strut, grid->rowCount(), 0, 1, grid->columnCount());
    else if (auto *box = qobject_cast<QBoxLayout *>(window.layout()))
        box->addSpacerItem(strut);
    else {
        delete strut;
        window.setMinimumWidth(std::max(window.minimumWidth(), width));
    }
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QStringList patterns;
        if (i + 1 < parts.size()) {
            for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString t = p.trimmed();
                if (!t.isEmpty())
                    patterns << t;
            }
        }
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt takes the patterns from the last parentheses; a description that already names them
        // ("Imagenes (*.jpg)") is kept as it is.
        if (description.endsWith(QLatin1Char('(') + joined + QLatin1Char(')')))
            out << description;
        else if (description.isEmpty())
            out << joined + QStringLiteral(" (") + joined + QLatin1Char(')');
        else
            out << description + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace Dialogs

int MsgBox(const QString &text, int style, const QString &title)
{
    return Dialogs::get().message(text, style, title);
}

InputBoxResult InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return Dialogs::get().input(prompt, title, defaultText);
}
