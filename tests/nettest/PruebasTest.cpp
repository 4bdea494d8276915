/*
 * Tests the network-test panel: its start-up state, the three-stage test (local, external host,
 * service), a single request, the constant repeating test, and how loss and rating are worked out
 * from the counts. It also checks the output limit and that the tests and the cycle exclude each
 * other. PruebasFixture supplies the context for most tests. DeniedEcho stands for a system with
 * no ICMP socket. HeldRunner with SilentHost lets a test decide when the repeat timer ticks and
 * when requests time out. allFree is the resting state every click must leave behind.
 */
#include <gtest/gtest.h>
#include <utility>

#include "form/MainWindowLogic.h"
#include "nettest/CalificaEnlace.h"
#include "nettest/CmdPruebas_Click.h"
#include "nettest/ComdProbar_Click.h"
#include "nettest/Ping1_EchoReply.h"
#include "nettest/PingTest_Click.h"
#include "nettest/PruebasFixture.h"

namespace torva {
namespace {

using test::PruebasFixture;

// The banners are matched exactly, leading spaces and CR LF included, so any change to their
// padding breaks the searches below.
const std::string kLocal = std::string(50, ' ') + "PROBANDO COMUNICACIÓN LOCAL\r\n";
const std::string kExterna = "\r\n" + std::string(41, ' ') + "PROBANDO COMUNICACIÓN EXTERNA ";
const std::string kTorva = "\r\n" + std::string(47, ' ') + "PROBANDO COMUNICACIÓN CON TORVA   \r\n";
const std::string kFin =
    std::string(8, ' ') + std::string(47, '*') + " FIN DE PRUEBA  " + std::string(47, '*') + "\r\n";
const std::string kFallaInternet =
    "La comunicación no se puede dar por que la salida a Internet no esta respondiendo, reinicie "
    "su equipo, si la falla persiste comuniquese con su proveedore de Internet.";

// A system where no ICMP socket can be had.
class DeniedEcho final : public EchoTransport {
  public:
    // check already reports the denied socket, so every click must stop before echo; reaching echo
    // fails the test.
    EchoCode check() override { return EchoCode::SocketDenied; }
    EchoOutcome echo(const std::string&, std::uint16_t, int, bool) override {
        ADD_FAILURE() << "a request went out";
        return {EchoCode::SocketDenied, 0, 0, {}};
    }
};

// True only when all three buttons are free and starting the validation is not blocked, the state
// a finished or refused test must leave.
bool allFree(const PruebasState& p) {
    return p.botonLibre(PruebaBoton::PingTest) && p.botonLibre(PruebaBoton::ComdProbar) &&
           p.botonLibre(PruebaBoton::CmdPruebas) && !p.inicioBloqueado();
}

// Each preset is the opposite of what InicializaPruebas sets, so each expectation proves the
// initialisation wrote that value.
TEST(Pruebas, StartUpState) {
    PruebasFixture f;
    f.ping.setSynchronous(false);
    f.ping.setReplyTimeout(50);
    f.pruebas.setCheck1(false);
    InicializaPruebas(f.ctx);
    EXPECT_TRUE(f.pruebas.check1());
    EXPECT_TRUE(f.ping.Synchronous());
    EXPECT_FALSE(f.ping.Repeating());
    EXPECT_EQ(f.ping.ReplyTimeout(), 2000);
    EXPECT_EQ(f.pruebas.cmdPruebasCaption(), "I&niciar Prueba");
    EXPECT_EQ(f.pruebas.sendLabel(), "0");
    EXPECT_EQ(f.pruebas.recvLabel(), "0");
    EXPECT_EQ(f.pruebas.lossLabel(), "0%");
}

TEST(Pruebas, ThreeStagesOnLoopbackEndWithTheClosingLineAndTheGoodNews) {
    TORVA_NEED_ICMP();
    PruebasFixture f;
    f.pruebas.hostName = "intranet.prueba";
    std::vector<bool> lockedWhileWaiting;
    f.runner.whileWaiting = [&] {
        // Recorded on every wait for a reply; each entry is true only if the start and both
        // buttons were locked during that wait.
        lockedWhileWaiting.push_back(f.pruebas.inicioBloqueado() &&
                                     !f.pruebas.botonLibre(PruebaBoton::PingTest) &&
                                     !f.pruebas.botonLibre(PruebaBoton::CmdPruebas));
    };
    PingTest_Click(f.ctx);

    // Nine waits, all locked, match the nine requests counted below. Nine received of nine sent
    // rates Excelente.
    EXPECT_EQ(lockedWhileWaiting, std::vector<bool>(9, true));
    const std::string& out = f.pruebas.salida();
    // The external banner is followed by the host name, and the stages must appear in the order
    // local, external, service.
    const auto externa = out.find(kExterna + "intranet.prueba\r\n");
    const auto torva = out.find(kTorva);
    EXPECT_EQ(out.rfind(kLocal, 0), 0U) << out;
    ASSERT_NE(externa, std::string::npos);
    ASSERT_NE(torva, std::string::npos);
    EXPECT_LT(externa, torva);
    EXPECT_EQ(out.substr(out.size() - kFin.size()), kFin);
    EXPECT_EQ(f.pruebas.sendLabel(), "9");
    EXPECT_EQ(f.pruebas.recvLabel(), "9");
    EXPECT_EQ(f.pruebas.resultado(), "Excelente");
    EXPECT_EQ(f.comentario(), "La comunicación esta operando correctamente.");
    EXPECT_EQ(f.pruebas.colorComentario(), ColorComentario::AzulOscuro);
    EXPECT_TRUE(allFree(f.pruebas));
}

// Runs in both modes that check1 selects. The targets show three loopback requests and then one to
// the host. Nothing follows, so the service stage and the closing line never happen.
TEST(Pruebas, AnUnreachableOutsideHostNamesTheInternetAndTheServiceIsNotTried) {
    TORVA_NEED_ICMP();
    for (const bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous);
        PruebasFixture f;
        f.pruebas.setCheck1(synchronous);
        f.pruebas.hostName = "no.existe.prueba";
        std::vector<std::string> targets;
        f.runner.whileWaiting = [&] { targets.push_back(f.ping.TargetHost()); };
        PingTest_Click(f.ctx);

        EXPECT_EQ(targets, (std::vector<std::string>{"127.0.0.1", "127.0.0.1", "127.0.0.1",
                                                     "no.existe.prueba"}));
        EXPECT_EQ(f.comentario(), kFallaInternet);
        EXPECT_EQ(f.pruebas.colorComentario(), ColorComentario::Rojo);
        EXPECT_NE(f.pruebas.salida().find(kExterna), std::string::npos);
        EXPECT_EQ(f.pruebas.salida().find(kTorva), std::string::npos);
        EXPECT_EQ(f.pruebas.salida().find("FIN DE PRUEBA"), std::string::npos);
        EXPECT_TRUE(allFree(f.pruebas));
    }
}

// Each click is tried with the caption cleared first, so finding the socket text again proves that
// this click wrote it.
TEST(Pruebas, NoSocketIsSaidInRedAndNothingRuns) {
    DeniedEcho denied;
    PruebasFixture f(denied);
    const std::string texto = textoFallaSocket(EchoCode::SocketDenied);
    ASSERT_FALSE(texto.empty());

    PingTest_Click(f.ctx);
    EXPECT_EQ(f.comentario(), texto);
    EXPECT_EQ(f.pruebas.colorComentario(), ColorComentario::Rojo);
    EXPECT_TRUE(allFree(f.pruebas));

    f.captions.set(Caption::LblComentario, "");
    CmdPruebas_Click(f.ctx);
    EXPECT_EQ(f.comentario(), texto);
    EXPECT_FALSE(f.ping.Repeating());
    EXPECT_EQ(f.pruebas.cmdPruebasCaption(), "I&niciar Prueba");
    EXPECT_TRUE(allFree(f.pruebas));

    f.captions.set(Caption::LblComentario, "");
    ComdProbar_Click(f.ctx);
    EXPECT_EQ(f.comentario(), texto);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Fallo, direccion IP es  (127.0.0.1)"});
}

// A failed single request counts as sent, but loss stays 0% and the preset rating stays Buena, so
// the failure does not recompute them. The host's surrounding spaces are trimmed in the dialog
// text.
TEST(Pruebas, OneFailedRequestShowsItsBoxAndLeavesLossAndRatingAlone) {
    TORVA_NEED_ICMP();
    PruebasFixture f;
    f.pruebas.setResultado("Buena");
    f.pruebas.hostName = "  no.existe.prueba ";
    ComdProbar_Click(f.ctx);

    ASSERT_EQ(f.dialogs.shown.size(), 1U);
    EXPECT_EQ(f.dialogs.shown[0].title, "MARLOVAL - Sistema de Comunicación Segura");
    EXPECT_EQ(f.dialogs.shown[0].text, "Fallo, direccion IP es  (no.existe.prueba)");
    EXPECT_EQ(f.dialogs.shown[0].buttons, DialogButtons::Ok);
    EXPECT_EQ(f.pruebas.sendLabel(), "1");
    EXPECT_EQ(f.pruebas.lossLabel(), "0%");
    EXPECT_EQ(f.pruebas.resultado(), "Buena");
    EXPECT_TRUE(allFree(f.pruebas));

    f.pruebas.hostName = "127.0.0.1";
    ComdProbar_Click(f.ctx);
    // The second request, to loopback, succeeds: no new dialog appears and a reply line is
    // written.
    EXPECT_EQ(f.dialogs.shown.size(), 1U);
    EXPECT_NE(f.pruebas.salida().find("Ping a [127.0.0.1]"), std::string::npos);
}

// Nine replies out of ten sent give 10% loss, and 9 of 10 still rates Excelente.
TEST(Pruebas, LossAndRatingFromTheCounts) {
    TORVA_NEED_ICMP();
    PruebasFixture f;
    f.ping.setTargetHost("127.0.0.1");
    for (int i = 0; i < 9; ++i) {
        f.ping.Action(EchoAction::Request);
    }
    f.ping.setTargetHost("no.existe.prueba");
    EXPECT_EQ(f.ping.Action(EchoAction::Request), EchoCode::HostUnknown);
    EXPECT_EQ(f.pruebas.sendLabel(), "10");
    EXPECT_EQ(f.pruebas.recvLabel(), "9");
    EXPECT_EQ(f.pruebas.lossLabel(), "10%");
    EXPECT_EQ(f.pruebas.resultado(), "Excelente");
}

// The cases rate by received over sent: 1.0 and 0.9 are Excelente, 0.8 and 0.75 Buena, 0.7 and
// 0.65 Regular, 0.5 Mala, and 0.4 and 0 Deficiente.
TEST(Pruebas, RatingTable) {
    struct Case {
        int received;
        int sent;
        const char* rating;
    } cases[] = {{9, 10, "Excelente"}, {4, 5, "Buena"},       {7, 10, "Regular"},
                 {5, 10, "Mala"},      {4, 10, "Deficiente"}, {3, 4, "Buena"},
                 {13, 20, "Regular"},  {10, 10, "Excelente"}, {0, 3, "Deficiente"}};
    for (const auto& c : cases) {
        PruebasState p;
        p.setRecvLabel(std::to_string(c.received));
        p.setSendLabel(std::to_string(c.sent));
        CalificaEnlace(p);
        EXPECT_EQ(p.resultado(), c.rating) << c.received << " of " << c.sent;
    }
    // With nothing sent there is no ratio, and the earlier rating is left as it was.
    PruebasState none;
    none.setRecvLabel("0");
    none.setSendLabel("0");
    none.setResultado("Buena");
    CalificaEnlace(none);
    EXPECT_EQ(none.resultado(), "Buena");
}

// vaciaSalida clears the request's own output, so the reply line is the whole output. The call
// passes sequence 5, 16 bytes received and 3 ms.
TEST(Pruebas, ReplyLineAndItsLoss) {
    TORVA_NEED_ICMP();
    PruebasFixture f;
    f.ping.setTargetHost("127.0.0.1");
    f.ping.Action(EchoAction::Request);
    f.pruebas.vaciaSalida();
    Ping1_EchoReply(f.ctx, 5, 16, 3);
    EXPECT_EQ(f.pruebas.salida(),
              "   Ping a [127.0.0.1]: 32 bytes enviados, 16 bytes recibidos, icmp_seq=5, lapso=3 "
              "ms  50% Perdidas\r\n");
    struct Case {
        std::uint16_t bytes;
        const char* loss;
    } cases[] = {{32, "0"}, {16, "50"}, {0, "100"}, {31, "3.125"}, {8, "75"}, {40, "-25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(perdidaRespuesta(c.bytes), c.loss) << c.bytes;
    }
}

// Before appending, agregaSalida empties the output if it already holds more than 30000
// characters, so text at exactly 30000 is kept.
TEST(Pruebas, OutputEmptiedOnceItHoldsMoreThan30000Characters) {
    struct Case {
        std::string before;
        bool emptied;
    } cases[] = {
        {std::string(30001, 'x'), true},
        {std::string(30000, 'x'), false},
        // Characters, not bytes: 30000 two-byte characters are kept.
        {[] {
             std::string s;
             for (int i = 0; i < 30000; ++i) {
                 s += "Ó";
             }
             return s;
         }(),
         false},
    };
    for (const auto& c : cases) {
        PruebasState p;
        p.agregaSalida(c.before);
        p.agregaSalida("fin\r\n");
        EXPECT_EQ(p.salida(), c.emptied ? "fin\r\n" : c.before + "fin\r\n") << c.before.size();
    }
}

TEST(Pruebas, ConstantTestRunsUntilStoppedAndLocksTheOthers) {
    TORVA_NEED_ICMP();
    for (const bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous);
        PruebasFixture f;
        f.pruebas.setCheck1(synchronous);
        // The leading space stays in the host name, which is why the expected comment has two
        // spaces before 127.0.0.1.
        f.pruebas.hostName = " 127.0.0.1";
        // A request before: not counted in the constant test.
        ComdProbar_Click(f.ctx);
        // Waits up to 3000 ms for the single request's reply, so it is done before the constant
        // test starts.
        f.runner.runUntil([&] { return f.pruebas.recvLabel() == "1"; }, 3000);
        CmdPruebas_Click(f.ctx);

        EXPECT_TRUE(f.ping.Repeating());
        EXPECT_EQ(f.ping.RepeatInterval(), 1000);
        EXPECT_EQ(f.pruebas.cmdPruebasCaption(), "Termi&nar Prueba");
        EXPECT_EQ(f.comentario(),
                  "Se esta ejecutando el modo de prueba constante a la dirección  127.0.0.1, el "
                  "sistema estará ejecutando la prueba hasta que sea detenido en el Boton de "
                  "Terminar Prueba, mientras tanto no se permite Iniciar la Validación.");
        EXPECT_FALSE(f.pruebas.botonLibre(PruebaBoton::PingTest));
        EXPECT_FALSE(f.pruebas.botonLibre(PruebaBoton::ComdProbar));
        EXPECT_TRUE(f.pruebas.botonLibre(PruebaBoton::CmdPruebas));
        EXPECT_TRUE(f.pruebas.inicioBloqueado());
        // The first at once, then one a second.
        const auto replies = [&] {
            const std::string& out = f.pruebas.salida();
            std::size_t n = 0;
            for (auto at = out.find("icmp_seq="); at != std::string::npos;
                 at = out.find("icmp_seq=", at + 1)) {
                ++n;
            }
            return n;
        };
        // Three replies within 4000 ms: one at once, then one each second. Counts of 3 and
        // icmp_seq=1 show that starting the constant test reset the earlier request's counts.
        ASSERT_TRUE(f.runner.runUntil([&] { return replies() == 3; }, 4000));
        EXPECT_EQ(f.pruebas.sendLabel(), "3");
        EXPECT_EQ(f.pruebas.recvLabel(), "3");
        EXPECT_NE(f.pruebas.salida().find("icmp_seq=1,"), std::string::npos);
        EXPECT_EQ(f.pruebas.lossLabel(), "0%");
        EXPECT_EQ(f.pruebas.resultado(), "Excelente");

        CmdPruebas_Click(f.ctx);
        EXPECT_FALSE(f.ping.Repeating());
        EXPECT_EQ(f.pruebas.cmdPruebasCaption(), "I&niciar Prueba");
        EXPECT_EQ(f.comentario(), "La prueba ha terminado.");
        EXPECT_TRUE(allFree(f.pruebas));
        // Waiting 1200 ms, longer than one interval, shows no tick follows the stop. The counts
        // were reset to zero when it stopped.
        f.runner.runFor(1200);
        EXPECT_EQ(f.pruebas.sendLabel(), "0");
        EXPECT_EQ(f.pruebas.recvLabel(), "0");
        EXPECT_EQ(f.pruebas.lossLabel(), "0%");
        EXPECT_EQ(f.ping.RequestsSent(), 0);
    }
}

// A host that never answers, with requests that stay out until the test
// lets them time out, and a repeat timer that ticks when the test says.
class HeldRunner final : public EchoRunner {
  public:
    // runWaiting runs the work in place. runDetached only queues the work with its completion
    // until timeOutAll, so requests stay outstanding.
    EchoOutcome runWaiting(const Work& work) override { return work(); }
    void runDetached(Work work, Done done) override {
        held.emplace_back(std::move(work), std::move(done));
    }
    void startRepeat(int intervalMs, std::function<void()> tick) override {
        interval = intervalMs;
        tick_ = std::move(tick);
    }
    void stopRepeat() override { tick_ = nullptr; }

    bool ticking() const { return static_cast<bool>(tick_); }
    void tick() { tick_(); }
    // Every request still out ends in its time-out.
    void timeOutAll() {
        // The queue is swapped out before running, so a completion that queues new work cannot
        // change the list being walked.
        for (auto& [work, done] : std::exchange(held, {})) {
            done(work());
        }
    }

    std::vector<std::pair<Work, Done>> held;
    int interval = 0;

  private:
    std::function<void()> tick_;
};

class SilentHost final : public EchoTransport {
  public:
    EchoCode check() override { return EchoCode::Ok; }
    // Each request times out and is counted. The timeout must be the 2000 ms that
    // InicializaPruebas sets.
    EchoOutcome echo(const std::string&, std::uint16_t, int timeoutMs, bool) override {
        EXPECT_EQ(timeoutMs, 2000);
        ++requests;
        return {EchoCode::TimedOut, 0, 0, {}};
    }
    int requests = 0;
};

// Each second of the constant test sends its request, while the earlier ones
// still wait for their replies.
TEST(Pruebas, ConstantTestAgainstASilentHostSendsOneRequestEachSecond) {
    // Wired by hand instead of with PruebasFixture so that the transport and runner are these
    // fakes. Ping1Events carries the time-outs back to the panel's labels.
    for (const bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous);
        SilentHost host;
        test::TableResolver resolver;
        HeldRunner runner;
        IcmpEcho ping(host, resolver, runner, "127.0.0.1");
        test::ScriptedDialogs dialogs;
        PruebasState pruebas;
        Captions captions;
        ConfigRecord config;
        CycleState cycle;
        PruebasContext ctx{pruebas, captions, config, cycle, dialogs, &ping};
        Ping1Events events{ctx};
        ping.setListener(&events);
        InicializaPruebas(ctx);
        pruebas.setCheck1(synchronous);
        pruebas.hostName = "intranet.prueba";

        CmdPruebas_Click(ctx);
        ASSERT_TRUE(runner.ticking());
        EXPECT_EQ(runner.interval, 1000);
        // In both modes the first request goes out at once and is left outstanding, not waited on.
        EXPECT_EQ(runner.held.size(), 1U);  // the first at once
        constexpr std::size_t kTicks = 5;
        // Each tick adds one more outstanding request while the earlier ones still wait, so the
        // constant test never waits for a reply before sending.
        for (std::size_t i = 1; i <= kTicks; ++i) {
            runner.tick();
            EXPECT_EQ(runner.held.size(), 1 + i);
        }
        EXPECT_EQ(ping.RequestsSent(), 6);

        // The host sees its six requests only now, when the held work runs. Zero replies out of
        // six gives 100% loss and Deficiente.
        runner.timeOutAll();
        EXPECT_EQ(host.requests, 6);
        EXPECT_EQ(pruebas.sendLabel(), "6");
        EXPECT_EQ(pruebas.recvLabel(), "0");
        EXPECT_EQ(pruebas.lossLabel(), "100%");
        EXPECT_EQ(pruebas.resultado(), "Deficiente");

        CmdPruebas_Click(ctx);
        EXPECT_FALSE(runner.ticking());
    }
}

TEST(Pruebas, TestsAndTheCycleExcludeEachOther) {
    TORVA_NEED_ICMP();
    PruebasFixture f;
    // With tests disabled by the cycle, none of the three clicks sends a request, starts repeating
    // or shows a dialog.
    f.cycle.setTestsEnabled(false);
    PingTest_Click(f.ctx);
    ComdProbar_Click(f.ctx);
    CmdPruebas_Click(f.ctx);
    EXPECT_EQ(f.ping.RequestsSent(), 0);
    EXPECT_FALSE(f.ping.Repeating());
    EXPECT_TRUE(f.dialogs.shown.empty());

    // The start button does nothing while a constant test runs.
    test::ScriptedDialogs dialogs;
    SettableClock clock{{2024, 12, 31, 10, 0, 0}};
    MainPorts ports{dialogs, clock, {"pc", "127.0.0.1"}};
    ports.ping1 = &f.ping;
    MainState state;
    // A second context built from MainState, so the start button handler sees the constant test's
    // block.
    PruebasContext ctx = pruebasContext(state, ports);
    state.pruebas.hostName = "127.0.0.1";
    CmdPruebas_Click(ctx);
    ASSERT_TRUE(state.pruebas.inicioBloqueado());
    // While the constant test runs, the start button leaves its caption and the event line as they
    // were.
    onStartButton(state, ports);
    EXPECT_EQ(state.captions.get(Caption::StartButton), "&Iniciar");
    EXPECT_EQ(state.captions.get(Caption::Evento), "Listo para Iniciar");
    // The second click stops the constant test and lifts the block on starting.
    CmdPruebas_Click(ctx);
    EXPECT_FALSE(state.pruebas.inicioBloqueado());
}

}  // namespace
}  // namespace torva
