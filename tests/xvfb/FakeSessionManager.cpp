// A session manager just big enough for a logout test. It listens for X session management
// (XSMP) clients and prints "SESSION_MANAGER=<address>" for them. Commands come one a line on
// standard input: "logout" asks every client to save for a shutdown, "die" tells every client
// to end. What happens is printed one a line: "registered", "save-done", "closed".

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Accepted connections, in the order main polls them. One is listed here from its acceptance,
// before its client has registered, so it may have no entry in clients.
std::vector<IceConn> connections;
// Registered clients, the ones that command() reaches. Each leaves the list before its SmsConn is
// cleaned up.
std::vector<SmsConn> clients;

void say(const char* what) {
    std::printf("%s\n", what);
    // Output to a pipe is buffered in blocks; without the flush a waiting reader would not see the
    // line in time.
    std::fflush(stdout);
}

Bool anyHost(char*) {
    return True;
}

// A broken connection is closed below, never the end of the program.
void ignoreIoError(IceConn) {}

// The caller cleans up the SmsConn first, as it rests on this connection. With shutdown
// negotiation off, the close does not wait for the other side to agree, which a vanished client
// never could.
void dropConnection(IceConn ice) {
    connections.erase(std::remove(connections.begin(), connections.end(), ice), connections.end());
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

// Gives each client a new ID, even one that brings an ID from an earlier session. If none can be
// generated, the fallback counts from the clients so far: the first gets "1tavelo-test-1". Both
// IDs are malloc memory owned here, and free() accepts null. Returning 1 accepts the registration.
Status registerClient(SmsConn sms, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(sms);
    std::string fallback = "1tavelo-test-" + std::to_string(clients.size() + 1);
    SmsRegisterClientReply(sms, id ? id : fallback.data());
    std::free(id);
    std::free(previousId);
    clients.push_back(sms);
    say("registered");
    return 1;
}

// Grants the interaction at once; clients are not queued to take turns.
void interactRequest(SmsConn sms, SmPointer, int) {
    SmsInteract(sms);
}

void interactDone(SmsConn, SmPointer, Bool) {}

// A client's own wish for a save is ignored: saves start from the "logout" command.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase two starts at once, without waiting for other clients to finish their first phase.
void saveYourselfPhase2Request(SmsConn sms, SmPointer) {
    SmsSaveYourselfPhase2(sms);
}

// Nothing is sent back here; the client's next word from the manager comes with a later command,
// such as "die".
void saveYourselfDone(SmsConn, SmPointer, Bool success) {
    say(success ? "save-done" : "save-failed");
}

// The IceConn must be fetched before SmsCleanUp() frees sms. This runs inside
// IceProcessMessages(), so main has to check afterwards whether the connection is still listed.
void closeConnection(SmsConn sms, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(sms);
    clients.erase(std::remove(clients.begin(), clients.end(), sms), clients.end());
    SmsCleanUp(sms);
    dropConnection(ice);
    say("closed");
}

// The callback owns the array and each property in it. The values are freed unread, which is why
// getProperties() has none to return.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// An empty reply still answers the client, which may be waiting for one.
void getProperties(SmsConn sms, SmPointer) {
    SmsReturnProperties(sms, 0, nullptr);
}

// The mask has to name each callback filled in here. The memset leaves the manager data null, the
// SmPointer that the callbacks ignore. Returning 1 accepts the client, so the failure reason stays
// unset.
Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

void command(const std::string& line) {
    // A copy keeps the loop valid should clients change meanwhile. Lines other than the two
    // commands do nothing.
    const std::vector<SmsConn> now = clients;
    for (SmsConn sms : now) {
        if (line == "logout")
            SmsSaveYourself(sms, SmSaveBoth, True, SmInteractStyleNone, False);
        else if (line == "die")
            SmsDie(sms);
    }
}

} // namespace

int main() {
    char error[256] = "";
    IceSetIOErrorHandler(ignoreIoError);
    if (!SmsInitialize("tavelo-test", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char* address = IceComposeNetworkIdList(count, listeners);
    std::printf("SESSION_MANAGER=%s\n", address);
    // The address must be out before the loop starts, since clients need it to connect.
    std::fflush(stdout);
    std::free(address);

    std::string pending;
    for (;;) {
        // Rebuilt each round in a fixed order: standard input, the listeners, then the
        // connections. With two listeners the first connection is fds[3].
        std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn ice : connections)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        // After a failed poll, such as one cut short by a signal, revents means nothing, so the
        // round starts over.
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;

        if (fds[0].revents) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            // End of input, or a read error, ends the program.
            if (got <= 0)
                return 0;
            pending.append(buffer, size_t(got));
            // A read may stop inside a line or hold several. After "log" and then "out\ndie\n",
            // pending first keeps "log", then yields "logout" and "die" and is empty.
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                command(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[1 + i].revents)
                continue;
            IceAcceptStatus status;
            if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                connections.push_back(ice);
        }
        // Takes just the connections that were polled: those accepted above were appended and have
        // no entry in fds. With two listeners and four entries, 4 - 1 - 2 leaves one.
        const std::vector<IceConn> open(connections.begin(),
                                        connections.begin() + long(fds.size() - 1 - count));
        for (size_t i = 0; i < open.size(); ++i) {
            if (!fds[1 + count + i].revents)
                continue;
            IceConn ice = open[i];
            if (std::find(connections.begin(), connections.end(), ice) == connections.end())
                continue; // closed by an earlier message of this round
            // Runs the callbacks above, so ice may be closed on return; the list is searched
            // before ice is used again.
            const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
            if (std::find(connections.begin(), connections.end(), ice) == connections.end())
                continue; // the client said goodbye: already closed
            if (status == IceProcessMessagesIOError ||
                IceConnectionStatus(ice) == IceConnectRejected) {
                // Gone without a goodbye.
                for (SmsConn sms : std::vector<SmsConn>(clients))
                    if (SmsGetIceConnection(sms) == ice) {
                        clients.erase(std::remove(clients.begin(), clients.end(), sms),
                                      clients.end());
                        SmsCleanUp(sms);
                    }
                // Comes after the SmsConn cleanup. A connection that never registered has no
                // client to remove and still prints "closed".
                dropConnection(ice);
                say("closed");
            }
        }
    }
}
