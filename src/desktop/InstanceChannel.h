#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The local socket through which a later start asks the running instance to come to the front,
// and to show a folder when the later start was given one, with the activation token its
// launcher gave it (the desktop lets a window take the focus with it).
// It is used only while it is this user's alone: the socket file belongs to the user and nobody
// else may write to it, and only the user's own processes are listened to.
class InstanceChannel : public QObject {
public:
    explicit InstanceChannel(QString socketPath);
    ~InstanceChannel() override;

    // What a later start asks for.
    struct Request {
        // The folder it was given (its bytes, an absolute path), or nothing.
        QByteArray folder;
        // Its launcher's activation token, or nothing.
        QByteArray activationToken;
    };

    // Listens at the path; `onRequest` runs for each request. A socket left there by an
    // instance that died is replaced. False when no channel could be made: the program then
    // runs without one, and later starts cannot reach it.
    bool listen(std::function<void(const Request&)> onRequest);

    // Sends the request to the instance listening at `socketPath`. Returns at once; false when
    // nothing listens there, or the socket or its listener is not this user's alone.
    static bool send(const QString& socketPath, const Request& request = {});

    QString socketPath() const { return path_; }

private:
    void accept();
    void read(QLocalSocket* peer);

    QString path_;
    QLocalServer* server_ = nullptr;
    std::function<void(const Request&)> onRequest_;
};
