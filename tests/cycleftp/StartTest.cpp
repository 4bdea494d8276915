#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cycle/CycleFixture.h"
#include "outgoing/PassFixture.h"
#include "support/FtpServer.h"
#include "transport/curl/CurlFtpClient.h"

namespace torva {
namespace {

using test::CycleFixture;
using test::FtpServer;
using test::HookedClient;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The service's folders served to user abc1234, with one general notice.
struct Service {
    TempDir root;
    std::unique_ptr<FtpServer> server;
    explicit Service(std::string mode = "normal", std::vector<std::string> extraArgs = {}) {
        for (const char* d : {"REC", "ENV", "ENV/general"}) {
            makeDirectory(root.path() + "/" + d);
        }
        writeBytes(root.path() + "/ENV/general/aviso.gen", "Aviso general\r\n");
        FtpServer::Options options;
        options.root = root.path();
        options.user = "abc1234";
        options.mode = std::move(mode);
        options.extraArgs = std::move(extraArgs);
        server = std::make_unique<FtpServer>(options);
    }
};

void useServer(CycleFixture& f, CurlFtpClient& client, const std::string& port) {
    client.settings().timeouts = {3, 3, 3, 3};
    f.ports.ftp = &client;
    ConfigRecord& c = f.state.config;
    c.set(slot::kHost, "127.0.0.1");
    c.set(slot::kPort, port);
    c.set(slot::kUser, "abc1234");
    c.set(slot::kPassword, "secreto");
    c.set(slot::kPassive, "1");
}

TEST(CycleStart, StartFetchesNoticesUploadsTheConfigurationPassesAndStopDisconnects) {
    Service service;
    CycleFixture f;
    CurlFtpClient client;
    useServer(f, client, service.server->portText());
    f.state.profileIndex = 2;
    writeBytes(f.state.configPath(), "configuración\r\n");

    onStartButton(f.state, f.ports);

    EXPECT_TRUE(f.dialogs.shown.empty());
    EXPECT_TRUE(f.dialogs.componentErrors.empty());
    EXPECT_EQ(readBytes(service.root.path() + "/REC/abc1234odbc2.reg"), "configuración\r\n");
    EXPECT_EQ(readBytes(joinPath(f.receive, "aviso.gen")), "Aviso general\r\n");
    EXPECT_EQ(f.caption(Caption::StartButton), "&Detener");
    EXPECT_EQ(f.caption(Caption::LblComentario),
              "Para realizar pruebas se debe detener el proceso de validación.");
    EXPECT_FALSE(f.state.cycle.testsEnabled());
    EXPECT_EQ(f.state.cycle.shownTab(), kTabStatus);
    // The first pass ran and closed the connection.
    EXPECT_TRUE(isDirectory(joinPath(f.send, "Pend")));
    EXPECT_EQ(f.state.lists.get(ListId::Pendientes),
              std::vector<std::string>{"No hay Archivos Pedientes"});
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 1);
    EXPECT_EQ(f.dialogs.busyDepth, 0);

    f.tick();
    EXPECT_EQ(f.caption(Caption::Evento), "Siguiente ciclo en :28 Seg.");

    onStartButton(f.state, f.ports);
    EXPECT_EQ(f.caption(Caption::StartButton), "&Iniciar");
    EXPECT_EQ(f.caption(Caption::Evento), "Listo para hacer Conexión");
    EXPECT_EQ(f.caption(Caption::LblComentario), "Listo para iniciar pruebas");
    EXPECT_TRUE(f.state.cycle.testsEnabled());
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 0);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// The second program's Iniciar while the first runs the cycle: true when it
// was told who holds the send folder and did not start. It runs in a process
// of its own, as a second window or workstation does.
bool secondProgramIsTold(CycleFixture& second) {
    const auto told = [&second] {
        const std::string expected =
            "ya se está ejecutando en el equipo pc con el usuario " + currentUserName();
        return second.dialogs.shown.size() == 1 &&
               second.dialogs.shown[0].text.find(expected) != std::string::npos &&
               second.caption(Caption::StartButton) == "&Iniciar";
    };
#ifdef _WIN32
    onStartButton(second.state, second.ports);
    return told();
#else
    const pid_t child = fork();
    if (child == 0) {
        onStartButton(second.state, second.ports);
        _exit(told() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
#endif
}

// Two programs on one send folder: while one runs the cycle, the other's
// Iniciar says who holds the folder and sends nothing; once the first has
// stopped, the second starts.
TEST(CycleStart, ASecondProgramOnTheSameSendFolderIsToldAndSendsNothing) {
    Service service;
    CycleFixture first;
    CycleFixture second;
    CurlFtpClient client1;
    CurlFtpClient client2;
    useServer(first, client1, service.server->portText());
    useServer(second, client2, service.server->portText());
    second.state.config.set(slot::kSendDir, first.state.config.get(slot::kSendDir));
    second.ports.host.name = "otra-pc";

    onStartButton(first.state, first.ports);
    ASSERT_EQ(first.caption(Caption::StartButton), "&Detener");
    writeBytes(joinPath(first.send, "m1234001.123"), "500|\r\n");

    EXPECT_TRUE(secondProgramIsTold(second));
    EXPECT_FALSE(isRegularFile(service.root.path() + "/REC/m1234001.123"));

    onStartButton(first.state, first.ports);  // Detener
    second.dialogs.shown.clear();
    onStartButton(second.state, second.ports);
    EXPECT_TRUE(second.dialogs.shown.empty());
    EXPECT_EQ(second.caption(Caption::StartButton), "&Detener");
}

TEST(CycleStart, UnreachableServerLeavesTheCycleStoppedOnTheConfigurationTab) {
    std::string closedPort;
    {
        Service service;
        closedPort = service.server->portText();
    }
    CycleFixture f;
    CurlFtpClient client;
    useServer(f, client, closedPort);

    onStartButton(f.state, f.ports);

    ASSERT_EQ(f.dialogs.componentErrors.size(), 1u);
    EXPECT_EQ(f.caption(Caption::Evento),
              "ERROR al conectar- " + std::to_string(f.dialogs.componentErrors[0]));
    EXPECT_EQ(f.caption(Caption::StartButton), "&Iniciar");
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 0);
    EXPECT_EQ(f.state.gauges.progress(), 0);
    EXPECT_EQ(f.state.cycle.shownTab(), kTabConfiguracion);
    EXPECT_TRUE(f.state.cycle.testsEnabled());
    EXPECT_FALSE(isDirectory(joinPath(f.send, "Pend")));  // no pass
    f.tick();
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 0);
}

// The notices' folder never answers: its fetch times out, and the start still
// uploads the configuration and runs its first pass on a new session.
TEST(CycleStart, NoticesTimingOutLeaveTheConfigurationUploadAndThePassToRun) {
    Service service("normal", {"--mute-listings"});
    CycleFixture f;
    CurlFtpClient client;
    useServer(f, client, service.server->portText());
    HookedClient hooked(client);
    hooked.settings().timeouts = {2, 2, 2, 2, 4, 1, 256};
    f.ports.ftp = &hooked;
    ConfigRecord& c = f.state.config;
    c.set(slot::kLowerFolio, "001");
    c.set(slot::kUpperFolio, "999");
    c.set(slot::kAutoSend, "1");
    f.state.profileIndex = 1;
    writeBytes(f.state.configPath(), "configuración\r\n");
    writeBytes(joinPath(f.send, "m1234001.343"), "x");

    onStartButton(f.state, f.ports);
    EXPECT_FALSE(isRegularFile(joinPath(f.receive, "aviso.gen")));
    EXPECT_EQ(readBytes(service.root.path() + "/REC/abc1234odbc1.reg"), "configuración\r\n");
    EXPECT_EQ(hooked.connects, 2);  // the upload logged in again
    EXPECT_EQ(f.caption(Caption::StartButton), "&Detener");
    // The first pass sent the file.
    EXPECT_TRUE(isRegularFile(service.root.path() + "/REC/m1234001.343"));
    EXPECT_TRUE(isRegularFile(f.in("Pend", "m1234001.343")));
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 1);
}

// The service takes the login and then goes silent: the start waits out a
// time-out for the notices and one for the configuration upload on a new
// login; the uploads and the search of its first pass wait for the next pass.
TEST(CycleStart, AServerSilentAfterTheLoginCostsTheStartOneTimeOutEachForNoticesAndConfiguration) {
    Service service("mute");
    CycleFixture f;
    CurlFtpClient client;
    useServer(f, client, service.server->portText());
    HookedClient hooked(client);
    hooked.settings().timeouts = {2, 2, 2, 2, 4, 1, 256};
    f.ports.ftp = &hooked;
    ConfigRecord& c = f.state.config;
    c.set(slot::kLowerFolio, "001");
    c.set(slot::kUpperFolio, "999");
    c.set(slot::kAutoSend, "1");
    writeBytes(f.state.configPath(), "configuración\r\n");
    writeBytes(joinPath(f.send, "m1234001.343"), "x");
    makeDirectory(joinPath(f.send, "Pend"));
    writeBytes(f.in("Pend", "m1234002.343"), "x");

    onStartButton(f.state, f.ports);
    EXPECT_EQ(hooked.connects, 2);
    EXPECT_EQ(hooked.downloads, 1);  // the notices
    EXPECT_EQ(hooked.uploads, 1);    // the configuration
    EXPECT_EQ(hooked.calls(), 4);
    EXPECT_EQ(f.caption(Caption::StartButton), "&Detener");
    EXPECT_FALSE(isRegularFile(f.in("Pend", "m1234001.343")));
    EXPECT_EQ(f.state.cycle.elapsedSeconds, 1);
}

}  // namespace
}  // namespace torva
