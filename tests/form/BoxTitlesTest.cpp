/*
 * Checks that each message box raised by the network test's single echo and by the log viewer's
 * print and record actions has the expected title, icon and a lone OK button. Each case runs its
 * action against a fresh ScriptedDialogs and expects exactly one box. The actions are built on
 * test doubles: NoAnswer stands in for the echo transport, the name resolver and the runner, and
 * OnePrinter offers one printer with a fixed outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "logview/CmdImprimir.h"
#include "logview/FileViewer.h"
#include "nettest/ComdProbar_Click.h"
#include "nettest/IcmpEcho.h"
#include "nettest/InicializaPruebas.h"
#include "support/ScriptedDialogs.h"

namespace torva {
namespace {

using test::ScriptedDialogs;

// The system's title is expected on the print and record boxes. The application's title is
// expected only on the failed single echo.
constexpr const char* kSistema = "TORVA Centro de Prevalidación";
constexpr const char* kAplicacion = "MARLOVAL - Sistema de Comunicación Segura";

// An echo that no host answers and a runner that runs at once.
class NoAnswer final : public EchoTransport, public NameResolver, public EchoRunner {
  public:
    // check reports Ok so that an echo is attempted, and every echo then times out with zeroed
    // figures.
    EchoCode check() override { return EchoCode::Ok; }
    EchoOutcome echo(const std::string&, std::uint16_t, int, bool) override {
        return {EchoCode::TimedOut, 0, 0, {}};
    }
    std::optional<std::string> resolve(const std::string&) override { return std::nullopt; }
    // Work runs on the calling thread and done is called before runDetached returns. So the
    // outcome, and any box it raises, exist by the time the click handler returns.
    EchoOutcome runWaiting(const Work& work) override { return work(); }
    void runDetached(Work work, Done done) override { done(work()); }
    void startRepeat(int, std::function<void()>) override {}
    void stopRepeat() override {}
};

class OnePrinter final : public Printers {
  public:
    explicit OnePrinter(PrintOutcome outcome) : outcome_(outcome) {}
    std::vector<std::string> names() override { return {"Oficina"}; }
    PrintOutcome print(const std::string&, const std::string&, const PrintLines&) override {
        return outcome_;
    }

  private:
    PrintOutcome outcome_;
};

// The test state is initialized first, and only then is the host name set to one that resolve
// cannot find.
void comdProbarFalla(ScriptedDialogs& dialogs) {
    NoAnswer echo;
    IcmpEcho ping(echo, echo, echo, "127.0.0.1");
    PruebasState pruebas;
    Captions captions;
    ConfigRecord config;
    CycleState cycle;
    PruebasContext ctx{pruebas, captions, config, cycle, dialogs, &ping};
    InicializaPruebas(ctx);
    pruebas.hostName = "no.existe.prueba";
    ComdProbar_Click(ctx);
}

// A chosen index of -1 leaves no printer selected. The runner given to CmdImprimir_Click calls its
// work at once, so printing finishes inside the click.
void imprime(ScriptedDialogs& dialogs, int chosen, PrintOutcome outcome) {
    FileViewer viewer;
    viewer.cargaImpresoras({"Oficina"});
    viewer.muestra("TORVAVal   -> Archivo 'a' ubicado en 'b'");
    viewer.eligeImpresora(chosen);
    OnePrinter printer(outcome);
    CmdImprimir_Click(viewer, printer, dialogs, [](const std::function<void()>& w) { w(); });
}

// Each box carries the title given to it: the system's, or the application's
// for the single echo request.
TEST(BoxTitles, EachBoxCarriesItsTitle) {
    struct Case {
        const char* box;
        std::function<void(ScriptedDialogs&)> open;
        const char* title;
        DialogIcon icon;
    };
    const Case cases[] = {
        {"single echo request failed", comdProbarFalla, kAplicacion, DialogIcon::None},
        {"print without a printer",
         [](ScriptedDialogs& d) { imprime(d, -1, PrintOutcome::Printed); }, kSistema,
         DialogIcon::Critical},
        {"printed", [](ScriptedDialogs& d) { imprime(d, 0, PrintOutcome::Printed); }, kSistema,
         DialogIcon::None},
        {"print failed", [](ScriptedDialogs& d) { imprime(d, 0, PrintOutcome::Failed); }, kSistema,
         DialogIcon::Critical},
        {"record number missing",
         [](ScriptedDialogs& d) {
             FileViewer viewer;
             viewer.CmdRegistro_Click(d);
         },
         kSistema, DialogIcon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ScriptedDialogs dialogs;
        c.open(dialogs);
        // Asserting on the count stops the case before it reads shown[0] when no box appeared.
        ASSERT_EQ(dialogs.shown.size(), 1U);
        EXPECT_EQ(dialogs.shown[0].title, c.title);
        EXPECT_EQ(dialogs.shown[0].icon, c.icon);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
    }
}

}  // namespace
}  // namespace torva
