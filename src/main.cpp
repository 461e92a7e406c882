#include "desktop/LinuxDesktop.h"
#include "desktop/TerminationSignals.h"
#include "desktop/WindowActivation.h"
#include "files/FileSystem.h"
#include "files/NoReplaceMove.h"
#include "files/Trash.h"
#include "window/CommandLine.h"
#include "window/Form1.h"
#include "window/Translations.h"
#include "window/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The folder Tavelo was started in, by its bytes: QDir::currentPath() loses a folder name that
// is not valid UTF-8. Empty when the system cannot tell (the folder was removed).
QByteArray startFolder() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? QByteArray(here) : QByteArray();
}

} // namespace

namespace {

// Ends the program as a command line that only prints ends it; nothing when it starts.
void answer(const CommandLine::Request& request) {
    if (request.kind == CommandLine::Request::Kind::Print) {
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        std::exit(0);
    }
    if (request.kind == CommandLine::Request::Kind::Refuse) {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        std::exit(CommandLine::UsageError);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The launcher's token for this start, before Qt's X11 platform takes it.
    const QByteArray activationToken = takeActivationToken();
    // Before the application object: help, the version and a refusal need no display, and must
    // not reach a running instance.
    CommandLine::Request request =
        CommandLine::parse(CommandLine::arguments(argc, argv), startFolder());
    if (!request.unknownOption)
        answer(request);
    QApplication app(argc, argv);
    // Qt has taken its own options out.
    request = CommandLine::parse(CommandLine::arguments(argc, argv), startFolder());
    answer(request);
    QApplication::setApplicationName(QStringLiteral("Tavelo"));
    QApplication::setOrganizationName(QStringLiteral("Tavelo"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Tavelo"));
    // The user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), before any text is shown.
    const Translations translations;

    Form1* window = nullptr;
    // From the start: a signal that comes before the window is up is answered once it is.
    TerminationSignals endSignals([&window](int) {
        if (window)
            window->Form1_EndRequested();
    });
    // A rename or a Trash move that a kill interrupted is finished or undone first, so that
    // every file is back under a name the user knows.
    NoReplaceMove::recoverAll();
    PosixFileSystem fileSystem;
    IniSettingsStore settings(QStringLiteral("Tavelo"));
    XdgShell shell;
    MessageBoxConfirmation confirmation;
    SystemTrayArea notificationArea([&window](int code) {
        if (window)
            // The code reaches the window as the pointer's x in twips, as the icon's messages do.
            window->Form1_MouseMove(0, 0, Twips::fromPixels(code), 0);
    });
    const QByteArray instanceFolder =
        privateInstanceFolder(qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_CACHE_HOME"),
                              QFile::encodeName(QDir::homePath()), getuid());
    LockFileInstance instanceLock(instanceFolder.isEmpty() ? QString()
                                                           : QFile::decodeName(instanceFolder) +
                                                                 QStringLiteral("/tavelo.lock"),
                                  activationToken);
    MountedVolumes volumes;
    FreedesktopTrash trash(FreedesktopTrash::homeTrashPath(), getuid());

    DesktopActivation activation;
    Services services{fileSystem,       settings,     shell,   confirmation,
                      notificationArea, instanceLock, volumes, trash};
    services.activation = &activation;
    Form1 form(services, request.folder.isEmpty() ? startFolder() : request.folder);
    if (!request.folder.isEmpty())
        form.keepStartFolder();
    if (!form.Form1_Load())
        return 0;
    window = &form;
    // A compositor may give a new window the focus only with its launcher's token.
    activation.activate(form, activationToken, [&form] { form.show(); });
    return QApplication::exec();
}
